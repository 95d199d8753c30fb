#pragma once

#include <QString>

#include <functional>

class QWidget;
struct SectionRow;

// The pages that libraries built after the shell add to the main window:
// the chapter browser, the review and exam pages, and the chapter-practice
// page and dialog. The program's entry point plugs each one in by its page
// index; the main window decides when a page is created and refreshed, the
// page's own library knows its class. An index with nothing plugged in has
// no page: the window does not offer it.
class PageFactory
{
public:
    // One page of the page table. Only `create` is required.
    struct Page
    {
        // A new page without parent.
        std::function<QWidget*()> create;
        // The page's one way to take a skin colour, at every switch and at
        // every skin change: it styles its own widgets, accent bars and
        // cells included; the window never looks inside a page.
        std::function<void(QWidget* page, const QString& colour)> setSkinColor;
        // What a switch to the page runs once it is shown (reload a list,
        // refresh the current row, ...).
        std::function<void(QWidget* page)> refresh;
        // What every switch runs on the page, shown or not: empty its lists
        // or results so that a hidden page holds no stale records.
        std::function<void(QWidget* page)> clear;
    };

    // The chapter-practice forms and what the window asks of the chapter
    // browser (page 1) to move on to the next section. Signals are connected
    // by signature: the practice page's sendQuestionsFormCloseEvent(int).
    struct Practice
    {
        std::function<QWidget*()> createPage;
        std::function<void(QWidget* page, const QString& colour)> setPageSkinColor;
        // Hands the section over (its id, title and figures).
        std::function<void(QWidget* page, const SectionRow& section, int mode, const QString& chapter)> setChapterData;
        // Puts a new page in review mode (today's due questions) instead of
        // handing it a section; it then asks for the home page (way 2).
        std::function<void(QWidget* page)> startReview;
        // The browser's selected section row, -1 when none.
        std::function<int(QWidget* browser)> currentRow;
        // Makes the browser send the section of `row` for practice.
        std::function<void(QWidget* browser, int row)> openRow;

        std::function<QWidget*()> createDialog;
        std::function<void(QWidget* dialog, const QString& colour)> setDialogSkinColor;
        std::function<void(QWidget* dialog, const SectionRow& section)> loadChapterQuestions;
    };

    // A page without `create` removes the index again.
    static void setPage(int index, const Page& page);
    // Null when nothing is plugged in for the index.
    static const Page* page(int index);
    static bool hasPage(int index);

    static void setPractice(const Practice& practice);
    static bool hasPractice();
    static const Practice& practice();

    // Forgets every page and the practice forms.
    static void reset();
};
