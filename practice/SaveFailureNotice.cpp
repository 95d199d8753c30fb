/*
 * Turns a store's error text into a sentence for the user and shows it in a single message box.
 * show builds the text through message and reason, then passes it to showMessage, which reuses the
 * open box or creates one. The box is tracked by one pointer shared by all callers.
 */
#include "SaveFailureNotice.h"

#include "DiskFull.h"
#include "MyMessageBox.h"

#include <QApplication>
#include <QPointer>

namespace {
// The box deletes itself on closing, which sets this pointer to null; the next failure then builds
// a new one. Returned by reference so that showMessage can fill it.
QPointer<MyMessageBox>& notice()
{
    static QPointer<MyMessageBox> box;
    return box;
}

// The engine's own words, after the statement.
QString driverText(const QString& storeError)
{
    // "INSERT INTO t:disk I/O error" gives "disk I/O error". Without a colon the whole text is
    // used.
    const int colon = storeError.lastIndexOf(QLatin1Char(':'));
    return (colon < 0 ? storeError : storeError.mid(colon + 1)).trimmed();
}
}

QString SaveFailureNotice::message(const QString& storeError)
{
    return QStringLiteral("保存失败：") + reason(storeError);
}

QString SaveFailureNotice::reason(const QString& storeError)
{
    const QString driver = driverText(storeError);
    // The first matching test decides. An unknown driver text is quoted, cut to 200 characters,
    // and an empty one gets a general sentence.
    const QString lower = driver.toLower();
    QString words;
    if (lower.contains(QLatin1String("readonly")) || lower.contains(QLatin1String("read-only")))
        words = QStringLiteral("题库文件只读，无法写入。");
    else if (DiskFull::in(driver))
        words = DiskFull::words() + QStringLiteral("。");
    else if (lower.contains(QLatin1String("locked")) || lower.contains(QLatin1String("busy")))
        words = QStringLiteral("题库正被其他程序占用，请稍后再试。");
    else if (lower.contains(QLatin1String("not open")))
        words = QStringLiteral("题库没有打开。");
    else if (driver.isEmpty())
        words = QStringLiteral("写入题库出错。");
    else
        words = QStringLiteral("写入题库出错（%1）。").arg(driver.left(200));
    return words;
}

void SaveFailureNotice::show(const QString& storeError)
{
    showMessage(message(storeError));
}

void SaveFailureNotice::showMessage(const QString& message)
{
    QPointer<MyMessageBox>& box = notice();
    if (!box) {
        box = new MyMessageBox(nullptr);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setTitle(QStringLiteral("提示"));
        // Over the note editor, which is modal and stays on top: under it
        // the box could not be closed.
        if (QApplication::activeModalWidget()) {
            // Set before the box is shown, and only when it is created: a box already open keeps
            // the flags it started with.
            box->setWindowFlag(Qt::WindowStaysOnTopHint);
            box->setWindowModality(Qt::ApplicationModal);
        }
    }
    // Runs for a new box and an open one alike, so the latest failure is the one displayed.
    box->setMessage(message);
    box->show();
}

MyMessageBox* SaveFailureNotice::current()
{
    return notice().data();
}
