/*
 * Shows one section at a time on a practice page inside this window. Each load builds a new page,
 * gives it the kept skin colour, reads the section's counts from the store and hands the section
 * over last. When the page reports that it was left, the window closes.
 */
#include "QuestionsForm.h"

#include "SingleQuestionModelFrom.h"
#include "SectionRow.h"
#include "SqliteClass.h"

#include <QDebug>
#include <QVBoxLayout>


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
    // Kept as well as applied, because every page built later takes its colour from here.
    m_skinColor = colour;
    if (m_page)
        m_page->setSkinColor(colour);
}

void QuestionsForm::loadChapterQuestions(const SectionRow& named)
{
    // One page per section: the page's clock and counts start afresh.
    if (m_page)
        m_page->deleteLater();
    m_page = new SingleQuestionModelFrom(m_store);
    connect(m_page, &SingleQuestionModelFrom::sendQuestionsFormCloseEvent, this, &QuestionsForm::receivePageClose);
    layout()->addWidget(m_page);
    m_page->setSkinColor(m_skinColor);

    // The record names the section only; its counts come from the store.
    SectionRow section;
    section.cateId = named.cateId;
    section.name = named.name;
    SectionRow figures;
    QString error;
    // An error (-1) is logged. Then, or when no row is found, the counts stay as default
    // constructed and the page still opens.
    const int read = m_store.selectCateStatistics(figures, named.cateId, &error);
    if (read == -1)
        qDebug() << "[Error:]" << error;
    if (read > 0) {
        section.questions = figures.questions;
        section.answered = figures.answered;
        section.right = figures.right;
    }
    setWindowTitle(named.name);
    m_page->show();
    m_page->setChapterData(section, 0, QString());
}

void QuestionsForm::receivePageClose(int)
{
    close();
}
