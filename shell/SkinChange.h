#pragma once

#include <QPointer>
#include <QString>

class NavigationForm;
class PageArea;
class QWidget;
class SkinDialog;

// The main window's skin: a colour ("r,g,b,a"), and for a picture skin the
// picture set's name. The one read at start is only remembered; a tile of
// the skin chooser is kept in Config.ini and shown at once by the title
// bar, the sidebar, the focus ring and every page.
class SkinChange
{
public:
    // `titleBar` draws a picture skin; `pages` hands the colour to each
    // page. Either may be null.
    SkinChange(QWidget* titleBar, PageArea* pages);

    QString colour() const;
    QString image() const;

    // Taken by the pages at their next switch and by the focus ring at
    // once; nothing is written.
    void remember(const QString& colour, const QString& image);
    // A tile of the chooser: kept in Config.ini and shown everywhere.
    void choose(const QString& image, const QString& colour);
    // The sidebar, once made, in the skin; a picture skin also goes on the
    // title bar.
    void paintSidebar(NavigationForm* navigation);

    // The chooser, placed just below `button`, inside `window` and the
    // screen, for the caller to connect and show. It deletes itself once
    // it closes.
    static SkinDialog* openChooser(QWidget* window, QWidget* button);
    // The title bar's style sheet for a picture skin.
    static QString titleBarPicture(const QString& image);

private:
    QWidget* m_titleBar;
    PageArea* m_pages;
    QPointer<NavigationForm> m_navigation;
    QString m_colour;
    QString m_image;
};
