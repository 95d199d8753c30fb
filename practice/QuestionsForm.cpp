#include "QuestionsForm.h"

#include "SingleQuestionModelFrom.h"
#include "SqliteClass.h"
#include "SqliteData.h"

#include <QDebug>
#include <QVBoxLayout>

#include <memory>

QuestionsForm::QuestionsForm(SqliteClass& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QuestionsForm::~QuestionsForm() = default;

void QuestionsForm::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    if (m_page)
        m_page->setSkinColor(colour);
}

void QuestionsForm::loadChapterQuestions(SqliteData* record)
{
    if (!record)
        return;
    // One page per section: the page's clock and counts start afresh.
    if (m_page)
        m_page->deleteLater();
    m_page = new SingleQuestionModelFrom(m_store);
    connect(m_page, &SingleQuestionModelFrom::sendQuestionsFormCloseEvent, this, &QuestionsForm::receivePageClose);
    layout()->addWidget(m_page);
    m_page->setSkinColor(m_skinColor);

    // The record names the section only; its counts come from the store.
    SqliteData section;
    section.text[0] = record->text[0];
    section.text[1] = record->text[1];
    SqliteData* statistics = nullptr;
    if (m_store.selectCateStatistics(statistics, record->text[0].toInt()) == -1)
        qDebug() << m_store.getErrorText();
    std::unique_ptr<SqliteData> counts(statistics);
    if (counts) {
        section.text[5] = counts->text[2];
        section.text[6] = counts->text[4];
        section.text[7] = counts->text[3];
    }
    setWindowTitle(record->text[1]);
    m_page->show();
    m_page->setChapterData(&section, 0, QString());
}

void QuestionsForm::receivePageClose(int)
{
    close();
}
