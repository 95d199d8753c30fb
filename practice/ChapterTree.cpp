/*
 * Builds a two-level tree with one read for the subjects, the children of category 0, and one more
 * read per subject for its chapters, all before fill returns.
 */
#include "ChapterTree.h"

#include "DataToUiThreadClass.h"
#include "SectionRow.h"

#include <QDebug>
#include <QTextDocument>
#include <QTreeWidget>

void ChapterTree::fill(QTreeWidget* tree, SqliteClass& store)
{
    QList<SectionRow> subjects;
    QString error;
    if (DataToUiThreadClass::getChildCategories(store, subjects, 0, &error) == -1)
        qDebug() << "error:" << error;
    for (const SectionRow& subject : qAsConst(subjects)) {
        auto* item = new QTreeWidgetItem();
        item->setText(0, subject.name);
        item->setText(1, QString::number(subject.cateId));
        QList<SectionRow> chapters;
        if (DataToUiThreadClass::getChildCategories(store, chapters, subject.cateId, &error) == -1)
            qDebug() << "error:" << error;
        for (const SectionRow& chapter : qAsConst(chapters)) {
            // Made with the subject as parent, which attaches and owns the chapter.
            auto* child = new QTreeWidgetItem(item);
            child->setText(0, chapter.name);
            child->setText(1, QString::number(chapter.cateId));
            // The conversion escapes markup in the name and lets a long tip wrap.
            child->setToolTip(0, Qt::convertFromPlainText(chapter.name, Qt::WhiteSpaceNormal));
        }
        tree->addTopLevelItem(item);
    }
}
