#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include "SectionRow.h"

class NavigationForm;
class QLayout;
class QWidget;
class SqliteClass;

// The main window's page area: the page table (0 home, 1 chapter browser,
// 2 wrong questions, 3 favourites, 4 notes, 5 mock-exam set-up, 6 dialogue
// exam, 7 search, 8 recent learning, 9 quick memorisation, 10 learning
// reports, 11 predicted papers, 12 the exam outline), which pages are built
// when, the switch between them, and the chapter-practice page and dialog
// that stand in the area in place of a page.
//
// Pages of other libraries come from PageFactory. The area owns every page
// it holds and the practice forms; the window hands it the layout they are
// shown in and, once there is one, the sidebar.
class PageArea : public QObject
{
    Q_OBJECT
public:
    static const int kLastPage = 12;

    // `window` is the main window: the parent of the pages, minimised or
    // maximised when the chapter browser asks. `store` is the window's bank,
    // read for the next section.
    PageArea(SqliteClass& store, QWidget* window, QLayout* layout);
    ~PageArea() override;

    void setNavigation(NavigationForm* navigation);
    // The colour handed to every page at its switch. setSkinColor also
    // hands it at once to every page and the open practice forms.
    void setSkinColor(const QString& colour);
    void rememberSkinColor(const QString& colour);

    // A page of the table by index; one still due after the first paint is
    // built when asked for. `onSwitch` runs at every switch to the index,
    // once the page is shown.
    void addPage(int index, QWidget* page, const std::function<void()>& onSwitch = {},
                 bool collapsesSidebar = false);
    QWidget* page(int index);
    // True when the index has a page or one can be created for it.
    bool hasPage(int index) const;
    int currentPageIndex() const;
    // The pages of the table that are built in idle turns after the first
    // paint (buildPendingPages), the others on their first switch.
    void queuePagesAfterFirstPaint();
    void buildPendingPages();
    // Shows the page of `index` in the area: the earlier one leaves it, the
    // lists that hold records are emptied, the open practice forms close.
    void switchTo(int index);

    // The open chapter-practice page and dialog, null when none.
    QWidget* practicePage() const;
    QWidget* practiceDialog() const;
    void closeQuestionForms();
    // A new practice page in the area, in the skin, told where to go back.
    QWidget* openPracticePage();

public slots:
    // From the home page and the chapter browser: practise a section.
    void receiveSection(const SectionRow& section, int mode, QString chapter);
    // Opens the practice page in review mode (today's due questions).
    void receiveStartReview();
    // The practice page closing: 1 back to the chapter list, 2 back home,
    // 0 on to the next section.
    void receiveSingReturn(int code);
    // The chapter browser's dialog of a chapter's questions.
    void receiveQuestionForm(const SectionRow& section);
    // The chapter browser: 0 show its dialog in the area, 1 minimise, 2
    // maximise the window.
    void receiveShowType(int type);

private:
    struct PageEntry
    {
        QPointer<QWidget> page;
        std::function<void()> onSwitch;
        std::function<void(const QString&)> setSkinColor;
        std::function<void()> clear;
        bool collapsesSidebar = false;
    };

    // Creates a page that PageFactory offers for the index; null when none.
    QWidget* createFactoryPage(int index);
    QWidget* builtPage(int index) const;
    void clearArea();
    // Every widget out of the page area, still shown; `focusLeaves` tells
    // whether the focus is in one of them.
    QList<QWidget*> takeArea(bool* focusLeaves);
    void clearPage(int index);
    void giveSkinColor(const PageEntry& entry);
    void givePracticeSkinColor();

    SqliteClass& m_store;
    QWidget* m_window;
    QLayout* m_layout;
    QPointer<NavigationForm> m_navigation;
    QString m_skinColor;
    QMap<int, PageEntry> m_pages;
    // Pages of the table still to build after the first paint, in order.
    QList<int> m_pendingPages;
    int m_currentIndex = -1;

    // The chapter practice: the open page and dialog, and the section, mode
    // and chapter text of the last opening (kept to move on to the next).
    QPointer<QWidget> m_practicePage;
    QPointer<QWidget> m_practiceDialog;
    int m_sectionId = 0;
    int m_chapterMode = 0;
    QString m_chapterText;
};
