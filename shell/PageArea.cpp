#include "PageArea.h"

#include "NavigationForm.h"
#include "PageFactory.h"
#include "ShellKeys.h"
#include "SectionRow.h"
#include "SqliteClass.h"

#include <QApplication>
#include <QDebug>
#include <QLayout>
#include <QTimer>
#include <QWidget>

namespace {

const int kChapterBrowser = 1;
const int kSearchPage = 7;
// Built after the home page, in this order, in idle turns once the window
// has been painted (or at once when asked for first); the others on their
// first switch. The first paint needs only the home page.
const int kBuiltAfterFirstPaint[] = {1, 2, 3, 4, 6, 5, 8, 10, 9, kSearchPage};
// Cleared by every switch, in this order.
const int kClearedBySwitch[] = {8, 2, 3, 4};

bool collapsesSidebar(int index)
{
    return index == 10 || index == 12;
}

// The favourites page is shown before it gets its colour.
bool showsBeforeSkin(int index)
{
    return index == 3;
}

} // namespace

PageArea::PageArea(SqliteClass& store, QWidget* window, QLayout* layout)
    : QObject(window)
    , m_store(store)
    , m_window(window)
    , m_layout(layout)
{
}

PageArea::~PageArea()
{
    closeQuestionForms();
    for (const PageEntry& entry : qAsConst(m_pages))
        delete entry.page.data();
}

void PageArea::setNavigation(NavigationForm* navigation)
{
    m_navigation = navigation;
}

void PageArea::rememberSkinColor(const QString& colour)
{
    m_skinColor = colour;
}

void PageArea::setSkinColor(const QString& colour)
{
    m_skinColor = colour;
    // Every page follows at once, in view or not, and the open practice
    // forms; each paints its own bars and cells.
    const QMap<int, PageEntry> pages = m_pages;
    for (const PageEntry& entry : pages) {
        if (entry.page)
            giveSkinColor(entry);
    }
    givePracticeSkinColor();
}

void PageArea::queuePagesAfterFirstPaint()
{
    m_pendingPages.clear();
    for (int index : kBuiltAfterFirstPaint) {
        if (PageFactory::hasPage(index) && !builtPage(index))
            m_pendingPages.append(index);
    }
}

void PageArea::buildPendingPages()
{
    if (m_pendingPages.isEmpty())
        return;
    createFactoryPage(m_pendingPages.takeFirst());
    // One page a turn: input and the home page's figures come in between.
    if (!m_pendingPages.isEmpty())
        QTimer::singleShot(0, this, &PageArea::buildPendingPages);
}

QWidget* PageArea::createFactoryPage(int index)
{
    const PageFactory::Page* made = PageFactory::page(index);
    if (!made)
        return nullptr;
    m_pendingPages.removeAll(index);
    QWidget* created = made->create();
    if (!created)
        return nullptr;
    if (index == kChapterBrowser) {
        connect(created, SIGNAL(sendShowType(int)), this, SLOT(receiveShowType(int)));
        connect(created, SIGNAL(sendDataToQuestionForm(SectionRow)), this, SLOT(receiveQuestionForm(SectionRow)));
        connect(created, SIGNAL(sendDataToSingleQuestionForm(SectionRow,int,QString)), this,
                SLOT(receiveSection(SectionRow,int,QString)));
    }
    PageEntry entry;
    entry.page = created;
    // The factory's table entry lives as long as the process.
    if (made->refresh)
        entry.onSwitch = [made, created] { made->refresh(created); };
    if (made->setSkinColor)
        entry.setSkinColor = [made, created](const QString& colour) { made->setSkinColor(created, colour); };
    if (made->clear)
        entry.clear = [made, created] { made->clear(created); };
    delete m_pages.value(index).page.data();
    m_pages.insert(index, entry);
    return created;
}

void PageArea::addPage(int index, QWidget* page, const std::function<void()>& onSwitch, bool collapsesSidebar)
{
    PageEntry entry;
    entry.page = page;
    entry.onSwitch = onSwitch;
    const QPointer<QWidget> added = page;
    entry.setSkinColor = [added](const QString& colour) {
        QMetaObject::invokeMethod(added, "setSkinColor", Q_ARG(QString, colour));
    };
    entry.collapsesSidebar = collapsesSidebar;
    m_pages.insert(index, entry);
    m_pendingPages.removeAll(index);
}

QWidget* PageArea::page(int index)
{
    if (m_pendingPages.contains(index))
        createFactoryPage(index);
    return builtPage(index);
}

QWidget* PageArea::builtPage(int index) const
{
    const auto it = m_pages.constFind(index);
    return it == m_pages.constEnd() ? nullptr : it->page.data();
}

bool PageArea::hasPage(int index) const
{
    return builtPage(index) || PageFactory::hasPage(index);
}

int PageArea::currentPageIndex() const
{
    return m_currentIndex;
}

QWidget* PageArea::practicePage() const
{
    return m_practicePage;
}

QWidget* PageArea::practiceDialog() const
{
    return m_practiceDialog;
}

void PageArea::clearArea()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            widget->close();
        delete item;
    }
}

QList<QWidget*> PageArea::takeArea(bool* focusLeaves)
{
    QList<QWidget*> taken;
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget())
            taken << widget;
        delete item;
    }
    const QWidget* focus = QApplication::focusWidget();
    *focusLeaves = false;
    for (const QWidget* widget : qAsConst(taken))
        *focusLeaves = *focusLeaves || (focus && (widget == focus || widget->isAncestorOf(focus)));
    return taken;
}

void PageArea::clearPage(int index)
{
    const auto it = m_pages.constFind(index);
    if (it != m_pages.constEnd() && it->page && it->clear)
        it->clear();
}

void PageArea::giveSkinColor(const PageEntry& entry)
{
    if (entry.setSkinColor)
        entry.setSkinColor(m_skinColor);
}

void PageArea::givePracticeSkinColor()
{
    if (!PageFactory::hasPractice())
        return;
    const PageFactory::Practice& practice = PageFactory::practice();
    if (m_practicePage && practice.setPageSkinColor)
        practice.setPageSkinColor(m_practicePage, m_skinColor);
    if (m_practiceDialog && practice.setDialogSkinColor)
        practice.setDialogSkinColor(m_practiceDialog, m_skinColor);
}

void PageArea::switchTo(int index)
{
    // The page in view goes once the new one is shown: closed first, the
    // focus in it passed to the title bar's first button (自动同步) on its
    // way to the new page, and a reader heard that button at every change.
    bool focusLeaves = false;
    QList<QWidget*> leaving = takeArea(&focusLeaves);
    // The page in view opened again (Ctrl+F on the search page) is cleared,
    // closed and shown anew: the focus waits on the page area meanwhile,
    // or it would pass through the title bar on its way back.
    if (focusLeaves && index == m_currentIndex) {
        if (QWidget* area = m_layout->parentWidget())
            area->setFocus(Qt::OtherFocusReason);
    }
    // The search page exists from the first switch on (from the first
    // paint's idle turns when that switch comes before); every switch drops
    // its results.
    if (builtPage(kSearchPage))
        clearPage(kSearchPage);
    else if (!m_pendingPages.contains(kSearchPage))
        createFactoryPage(kSearchPage);
    for (int listed : kClearedBySwitch)
        clearPage(listed);
    if (m_navigation)
        m_navigation->closeMoveFunctions();
    m_currentIndex = index;

    if (index >= 0 && index <= kLastPage) {
        if (!builtPage(index))
            createFactoryPage(index);
        const auto it = m_pages.constFind(index);
        if (it != m_pages.constEnd() && it->page) {
            const PageEntry entry = *it;
            if ((entry.collapsesSidebar || collapsesSidebar(index)) && m_navigation)
                m_navigation->collapse();
            if (leaving.removeAll(entry.page) > 0)
                entry.page->close();
            m_layout->addWidget(entry.page);
            if (showsBeforeSkin(index)) {
                entry.page->show();
                giveSkinColor(entry);
            } else {
                giveSkinColor(entry);
                entry.page->show();
            }
            if (entry.onSwitch)
                entry.onSwitch();
            // Chosen by keys in the sidebar, or from the page that goes:
            // the keys go on in the page.
            const QWidget* now = QApplication::focusWidget();
            if ((m_navigation && now && m_navigation->isAncestorOf(now)) || focusLeaves)
                ShellKeys::focusPage(entry.page);
        }
    }
    for (QWidget* widget : qAsConst(leaving))
        widget->close();
    closeQuestionForms();
}

void PageArea::closeQuestionForms()
{
    // Both may be on the call stack (the practice page asks for the next
    // section or the chapter list by a signal): released once it returns.
    for (QPointer<QWidget>* form : {&m_practiceDialog, &m_practicePage}) {
        if (QWidget* widget = form->data()) {
            m_layout->removeWidget(widget);
            widget->hide();
            widget->deleteLater();
        }
        *form = nullptr;
    }
}

void PageArea::receiveSection(const SectionRow& section, int mode, QString chapter)
{
    if (!PageFactory::hasPractice())
        return;
    const PageFactory::Practice& practice = PageFactory::practice();
    m_sectionId = section.cateId;
    m_chapterText = chapter;
    m_chapterMode = mode;
    QWidget* created = openPracticePage();
    if (created && practice.setChapterData)
        practice.setChapterData(created, section, mode, chapter);
}

QWidget* PageArea::openPracticePage()
{
    const PageFactory::Practice& practice = PageFactory::practice();
    closeQuestionForms();
    QWidget* created = practice.createPage ? practice.createPage() : nullptr;
    if (!created)
        return nullptr;
    m_practicePage = created;
    connect(created, SIGNAL(sendQuestionsFormCloseEvent(int)), this, SLOT(receiveSingReturn(int)));
    // As a page switch: the focus goes over before the old page closes.
    bool focusLeaves = false;
    const QList<QWidget*> leaving = takeArea(&focusLeaves);
    if (practice.setPageSkinColor)
        practice.setPageSkinColor(created, m_skinColor);
    m_layout->addWidget(created);
    created->show();
    if (focusLeaves)
        ShellKeys::focusPage(created);
    for (QWidget* widget : leaving)
        widget->close();
    return created;
}

void PageArea::receiveStartReview()
{
    const PageFactory::Practice& practice = PageFactory::practice();
    if (!practice.startReview)
        return;
    if (QWidget* created = openPracticePage())
        practice.startReview(created);
}

void PageArea::receiveSingReturn(int code)
{
    if (code == 1) {
        switchTo(kChapterBrowser);
        return;
    }
    if (code == 2) {
        // From review mode: back home, whose review line is read again.
        if (m_navigation)
            m_navigation->clickHomeButton();
        else
            switchTo(0);
        return;
    }
    if (code != 0)
        return;
    if (m_chapterMode == 0) {
        QWidget* browser = page(kChapterBrowser);
        const PageFactory::Practice& practice = PageFactory::practice();
        if (browser && practice.currentRow && practice.openRow)
            practice.openRow(browser, practice.currentRow(browser) + 1);
    } else if (m_chapterMode == 2) {
        SectionRow next;
        QString error;
        if (m_store.selectNextCateInfo(m_sectionId, next, &error) == -1) {
            qDebug() << "[Error:]" << error;
            return;
        }
        // Copies: the opening overwrites the kept values.
        const QString chapter = m_chapterText;
        receiveSection(next, m_chapterMode, chapter);
    }
}

void PageArea::receiveQuestionForm(const SectionRow& section)
{
    const PageFactory::Practice& practice = PageFactory::practice();
    if (!practice.createDialog)
        return;
    if (!m_practiceDialog)
        m_practiceDialog = practice.createDialog();
    if (!m_practiceDialog)
        return;
    if (practice.setDialogSkinColor)
        practice.setDialogSkinColor(m_practiceDialog, m_skinColor);
    if (practice.loadChapterQuestions)
        practice.loadChapterQuestions(m_practiceDialog, section);
}

void PageArea::receiveShowType(int type)
{
    if (type == 1) {
        m_window->showMinimized();
    } else if (type == 2) {
        m_window->showMaximized();
    } else if (type == 0) {
        clearArea();
        if (m_practiceDialog) {
            m_layout->addWidget(m_practiceDialog);
            m_practiceDialog->show();
        }
    }
}
