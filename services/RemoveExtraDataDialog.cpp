/*
 * Clears leftover rows from the question bank and shows how far it has got on a progress bar. The
 * work runs synchronously in removeExtraData(), which calls the store step by step and moves the
 * bar after each. runHidden() does the same with a dialog that is never shown.
 */
#include "RemoveExtraDataDialog.h"

#include "SqliteClass.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

RemoveExtraDataDialog::RemoveExtraDataDialog(SqliteClass& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RemoveExtraDataDialog"));
    resize(447, 75);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setAccessibleName(QStringLiteral("进度"));
    progressBar->setStyleSheet(QStringLiteral(
        "QProgressBar{\n\tborder-image: none;\n\tborder:none;\n\tbackground-color: rgb(230, 230, 230);\n"
        "   border-radius:3px;\n    text-align:center;\n\n}\nQProgressBar::chunk {\n"
        "\t background-color: rgb(123, 219, 21);\n   border-radius:3px;\n}"));
    progressBar->setValue(0);
    progressBar->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(progressBar);

    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setStyleSheet(QStringLiteral("font: 75 12pt \"微软雅黑\";"));
    label->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(label);

    setWindowTitle(QCoreApplication::translate("RemoveExtraDataDialog", "Dialog"));
    label->setText(QCoreApplication::translate("RemoveExtraDataDialog", "正在清除多余的题库数据..."));
    // Closing deletes the dialog, so it must be created with new, and no pointer to it may be used
    // once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
}

RemoveExtraDataDialog::~RemoveExtraDataDialog() = default;

int RemoveExtraDataDialog::removeExtraData(QString* error)
{
    // Empty categories go first. A failure here or in a later step returns -1 at once, leaving the
    // bar at the last finished step, and the steps already done are not undone here.
    if (m_store.deleteEmptyCate(error) == -1)
        return -1;
    progressBar->setValue(25);
    // Groups first; options before their questions, since both are found
    // through the questions whose group is gone.
    const int afterStep[] = {40, 70, 100};
    // Steps count from 1 and the array from 0: step 1 moves the bar to 40, step 2 to 70 and step 3
    // to 100.
    for (int step = 1; step <= 3; ++step) {
        if (m_store.deleteOrphanQuestions(step, error) == -1)
            return -1;
        progressBar->setValue(afterStep[step - 1]);
    }
    return 0;
}

int RemoveExtraDataDialog::progress() const
{
    return progressBar->value();
}

int RemoveExtraDataDialog::runHidden(SqliteClass& store)
{
    RemoveExtraDataDialog* dialog = new RemoveExtraDataDialog(store, nullptr);
    dialog->setModal(true);
    QString why;
    const int result = dialog->removeExtraData(&why);
    if (result < 0)
        qDebug() << "bank clean-up:" << why;
    // Frees the dialog through its delete-on-close attribute even though it was never visible. The
    // result was taken before, so returning it does not touch the dialog.
    dialog->close();
    return result;
}
