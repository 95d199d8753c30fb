/*
 * Clears one folder at start and answers whether its place is free, logging whatever it removed or
 * had to leave.
 */
#include "RepairLeftovers.h"

#include "DataRecoveryWidget.h"
#include "FolderTree.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

bool RepairLeftovers::sweep(const QString& programFolder)
{
    const QString work = QDir(programFolder).filePath(DataRecoveryWidget::workFolder());
    struct stat st;
    // lstat examines the name itself, so a link fails the folder test below instead of passing as
    // its target.
    if (::lstat(QFile::encodeName(work).constData(), &st) != 0)
        return true;
    if (!S_ISDIR(st.st_mode)) {
        qDebug() << "[Error:]" << "not the repair's work folder, left as it is:" << work;
        return false;
    }
    if (!FolderTree::remove(work)) {
        qDebug() << "[Error:]" << "work folder of an interrupted repair not removed:" << work;
        return false;
    }
    qDebug() << "removed the work folder of an interrupted repair:" << work;
    return true;
}
