/*
 * Runs one clear at a time on a worker that is made at the first valid request and reused after a
 * failure. The save button turns the three check boxes into a flag text, the worker reports
 * progress through receiveClearQuestions and its end through recieveSqliteClass, and success
 * closes the dialog while a failure keeps it open with the error. The buttons, Escape and a
 * finished clear all go through closeEvent, which stops the worker before it emits
 * sendUpdateClear.
 */
#include "ClearQuestionsRecord.h"

#include "DataToUiThreadClass.h"
#include "FramelessDialogLook.h"
#include "FramelessDrag.h"
#include "SafeAnswer.h"
#include "SkinColor.h"
#include "ui_ClearQuestionsRecord.h"

#include <QCloseEvent>
#include <QDebug>

ClearQuestionsRecord::ClearQuestionsRecord(SqliteClass& store, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , ui(new Ui::ClearQuestionsRecord)
{
    ui->setupUi(this);
    FramelessDrag::install(this);
    FramelessDialogLook::apply(this, FramelessDialogLook::DeleteOnClose);
    SafeAnswer::startOn(ui->pushButton_save_2, {ui->pushButton_save});
    ui->label_message->setWordWrap(true);
    // Also shows the store's error text.
    ui->label_tishi->setTextFormat(Qt::PlainText);
    ui->progressBar->hide();
    ui->label_tishi->hide();
}

ClearQuestionsRecord::~ClearQuestionsRecord()
{
    // The worker is made without a parent, so it is stopped and deleted here, before the widgets
    // go.
    if (m_worker) {
        m_worker->stop();
        delete m_worker;
    }
    delete ui;
}

QString ClearQuestionsRecord::flagText(bool answers, bool favourites, bool notes)
{
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // Clearing answers and notes but not favourites gives "1,0,1".
    return QStringLiteral("%1,%2,%3").arg(flag(answers), flag(favourites), flag(notes));
}

QString ClearQuestionsRecord::buttonStyleSheet(const QString& colour)
{
    return SkinColor::buttonStyleSheet(colour);
}

QString ClearQuestionsRecord::progressStyleSheet(const QString& colour)
{
    // The colour lands inside rgba( ), so it must be a bare component list.
    return QStringLiteral("QProgressBar{border:0px;background-color: rgb(230, 230, 230);border-radius:7px;"
                          "text-align:center;min-height:15px;}"
                          "QProgressBar::chunk{background-color: rgba(%1);border-radius:7px;}")
        .arg(colour);
}

void ClearQuestionsRecord::setSkinColor(const QString& colour)
{
    // Kept even when invalid; the sheets then stay as they were.
    m_skinColor = colour;
    if (!SkinColor::isValid(colour))
        return;
    const QString sheet = buttonStyleSheet(colour);
    ui->pushButton_save->setStyleSheet(sheet);
    ui->pushButton_save_2->setStyleSheet(sheet);
    ui->progressBar->setStyleSheet(progressStyleSheet(colour));
}

void ClearQuestionsRecord::setCateId(int cateId)
{
    m_cateId = cateId;
}

bool ClearQuestionsRecord::isClearing() const
{
    return m_worker && m_worker->isRunning();
}

void ClearQuestionsRecord::on_pushButton_save_clicked()
{
    const bool answers = ui->checkBox_question->isChecked();
    const bool favourites = ui->checkBox_fav->isChecked();
    const bool notes = ui->checkBox_note->isChecked();
    if (!answers && !favourites && !notes) {
        ui->label_tishi->setText(QStringLiteral("您未选择要清除的项!"));
        ui->label_tishi->show();
        return;
    }
    // A second press while a clear runs must not change the task under the worker.
    if (isClearing())
        return;
    ui->label_tishi->hide();
    ui->progressBar->show();
    // Connected once, on creation: connecting again on a retry would deliver each signal twice.
    if (!m_worker) {
        m_worker = new DataToUiThreadClass(m_store);
        connect(m_worker, &DataToUiThreadClass::sendSqliteClass, this, &ClearQuestionsRecord::recieveSqliteClass);
        connect(m_worker, &DataToUiThreadClass::sendClearQuestions, this,
                &ClearQuestionsRecord::receiveClearQuestions);
    }
    m_worker->setTaskIdText(WorkerJob::ClearRecords, m_cateId, flagText(answers, favourites, notes));
    m_worker->start(QThread::InheritPriority);
}

void ClearQuestionsRecord::recieveSqliteClass(int result)
{
    // The result can arrive before the thread has fully ended; waiting lets the next press pass
    // isClearing and start it again.
    if (m_worker)
        m_worker->wait();
    if (result == -1) {
        const QString error = m_worker ? m_worker->jobError() : QString();
        qDebug() << "[Error:]" << error;
        ui->label_tishi->setText(QStringLiteral("清除失败：") + error);
        ui->progressBar->hide();
        ui->label_tishi->show();
        return;
    }
    close();
}

void ClearQuestionsRecord::receiveClearQuestions(int total, int done)
{
    // With 40 in total and 10 done the bar stands at a quarter.
    ui->progressBar->setRange(0, total);
    ui->progressBar->setValue(done);
}

void ClearQuestionsRecord::on_pushButton_save_2_clicked()
{
    close();
}

void ClearQuestionsRecord::on_pushButton_exit_clicked()
{
    close();
}

void ClearQuestionsRecord::reject()
{
    // Escape closes like the buttons do, so the browser hears of it.
    close();
}

void ClearQuestionsRecord::closeEvent(QCloseEvent* event)
{
    // A clear still running ends before the browser reads the row again.
    if (m_worker)
        m_worker->stop();
    event->accept();
    // The flag outlasts a second close event, so the browser re-reads the row once per dialog.
    if (!m_closeReported) {
        m_closeReported = true;
        emit sendUpdateClear();
    }
}

void ClearQuestionsRecord::paintEvent(QPaintEvent*)
{
    // Only the panel's picture shows on the translucent dialog.
}

