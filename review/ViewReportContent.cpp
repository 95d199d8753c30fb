// What the report viewer writes: the exam report and its stored record, and
// the quick-memorisation listing of a section.
#include "ViewReport.h"

#include "DataToUiThreadClass.h"
#include "MainQuestion.h"
#include "QuestionTextRendering.h"
#include "ReportLines.h"
#include "SqliteClass.h"
#include "ViewReport2.h"
#include "WaitingForm.h"
#include "ui_ViewReport.h"

#include <QDebug>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

ReportLines::Counts ViewReport::writeReport(const ReportBuilder& build)
{
    // Each report starts its own numbering of groups; the type carries on.
    m_total = 0;
    m_lastGroup = -1;
    ReportLines::Position position;
    position.lastType = m_lastType;
    position.lastGroup = m_lastGroup;
    ReportLines::Counts counts;
    appendLines(build(position, counts));
    m_lastType = position.lastType;
    m_lastGroup = position.lastGroup;
    m_total = counts.total();
    m_right = counts.right;
    return counts;
}

int ViewReport::showTalkExamReport(const QList<PaperPart*>& parts, int paperMode, QString* error)
{
    const ReportLines::Counts counts = writeReport([&parts](ReportLines::Position& position, ReportLines::Counts& c) {
        return ReportLines::examReport(parts, position, c);
    });
    m_notDone = counts.notDone;
    ui->label->setText(ReportLines::examSummary(counts));
    ui->textEdit->moveCursor(QTextCursor::Start);
    const int result = saveExamRecord(paperMode, error);
    close();
    return result;
}

int ViewReport::saveExamRecord(int kind, QString* error)
{
    if (kind != 0 && kind != 1)
        return 0;
    if (!m_store) {
        qDebug() << "a viewer without a store keeps no exam record";
        if (error)
            *error = QStringLiteral("saveExamRecord:not open");
        return -1;
    }
    QuestionTextRendering rendering(m_store->getDBPath());
    QString reason;
    const int result = m_store->InsertExamTable(kind, rendering.imageTagsToReportHtml(ui->textEdit->toHtml()),
                                                ReportLines::countsText(m_total, m_right, m_notDone), &reason);
    if (result == -1) {
        qDebug() << "[Error:]" << reason;
        if (error)
            *error = reason;
    }
    return result;
}

void ViewReport::showExamReport(const QList<MainQuestion*>& groups)
{
    writeReport([&groups](ReportLines::Position& position, ReportLines::Counts& c) {
        return ReportLines::earlierExamReport(groups, position, c);
    });
    ui->label->setText(ReportLines::earlierExamSummary(m_total, m_right));
    ui->textEdit->moveCursor(QTextCursor::Start);
    saveExamRecord(1);
}

void ViewReport::loadQuickQuestions(int cateId)
{
    if (!m_store)
        return;
    if (!m_waiting)
        m_waiting = new WaitingForm(this);
    m_waiting->setGeometry(0, 0, width(), height());
    m_waiting->show();
    m_waiting->raise();

    if (m_worker) {
        // Drops the rows of a listing still under way.
        m_worker->stop();
    } else {
        m_worker = new DataToUiThreadClass(*m_store);
        connect(m_worker, SIGNAL(sendSqliteClass(int)), this, SLOT(receiveSqliteClass(int)));
        connect(m_worker, SIGNAL(sendQuickQuestion(MainQuestion*)), this, SLOT(receiveQuickQuestion(MainQuestion*)));
    }
    ui->textEdit->clear();
    m_total = 0;
    // Each listing opens with its first type line.
    m_lastType = -1;
    m_worker->setTask(WorkerJob::QuickQuestions, cateId);
    m_worker->start();
}

void ViewReport::receiveQuickQuestion(MainQuestion* group)
{
    std::unique_ptr<MainQuestion> owned(group);
    if (!group)
        return;
    QTextDocument* document = ui->textEdit->document();
    const int start = document->characterCount() - 1;
    appendLines(ReportLines::quickGroup(group, m_lastType, m_total));
    if (ReportLines::holdsImage(group))
        renderImages(start);
}

void ViewReport::renderImages(int from)
{
    // Only the text just added is searched, so a long listing is not walked
    // again for every group that brings an image. The store decides what
    // counts as a placeholder and how its image element reads.
    static const QRegularExpression bracketed(QStringLiteral("\\[[^\\[\\]]*\\]"));
    QuestionTextRendering rendering(m_store ? m_store->getDBPath() : QString());
    QTextDocument* document = ui->textEdit->document();
    QTextCursor found = document->find(bracketed, from);
    while (!found.isNull()) {
        const QString text = found.selectedText();
        const QString rendered = rendering.imageTagsToReportHtml(text);
        if (rendered != text)
            found.insertHtml(rendered);
        found = document->find(bracketed, found.position());
    }
}

void ViewReport::receiveSqliteClass(int result)
{
    if (m_waiting)
        m_waiting->close();
    if (m_worker)
        m_worker->wait();
    if (result == -1)
        qDebug() << (m_worker ? m_worker->jobError() : QString());

    showTextOverlay(true);

    ui->label->setText(ReportLines::quickSummary(m_total));
    selectFamily(QStringLiteral("微软雅黑"));
    ui->fontsizecomboBox->setCurrentIndex(3);
    // The boxes may already show this font and size from an earlier listing;
    // the new text takes them all the same.
    on_fontComboBox_currentFontChanged(ui->fontComboBox->currentFont());
}
