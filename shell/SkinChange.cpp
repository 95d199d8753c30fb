/*
 * Holds the current skin, a colour and an image name, and spreads it to the title bar, the
 * sidebar, the pages and the focus ring. remember() takes a skin without saving it, choose() saves
 * and applies one, and paintSidebar() dresses a sidebar in the skin held at that moment, so the
 * skin must be set first. A non-empty image dresses bar and sidebar instead of the colour; the
 * pages get the colour either way.
 */
#include "SkinChange.h"

#include "ConfigFile.h"
#include "FocusRing.h"
#include "NavigationForm.h"
#include "PageArea.h"
#include "WindowPlacement.h"
#include "SkinDialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
const char kSkinFolder[] = ":/Skin/images/Skin/";
}

SkinChange::SkinChange(QWidget* titleBar, PageArea* pages)
    : m_titleBar(titleBar)
    , m_pages(pages)
{
}

QString SkinChange::colour() const
{
    return m_colour;
}

QString SkinChange::image() const
{
    return m_image;
}

QString SkinChange::titleBarPicture(const QString& image)
{
    // Only the bar itself draws it: a rule without selector would make
    // every label and button on the bar draw the whole picture again, as an
    // opaque box.
    return QStringLiteral("QWidget#widget{border-image: url(%1%2_d.jpg);}").arg(QLatin1String(kSkinFolder), image);
}

void SkinChange::remember(const QString& colour, const QString& image)
{
    m_colour = colour;
    m_image = image;
    if (m_pages)
        m_pages->rememberSkinColor(colour);
    FocusRing::install(colour);
}

void SkinChange::choose(const QString& image, const QString& colour)
{
    m_colour = colour;
    m_image = image;
    FocusRing::install(colour);
    // Both keys are written each time, so choosing a plain colour also empties the stored image
    // name.
    ConfigFile::setValue(QStringLiteral("QuestionCell/SkinColor"), colour);
    ConfigFile::setValue(QStringLiteral("QuestionCell/SkinImage"), image);
    if (!image.isEmpty()) {
        if (m_titleBar)
            m_titleBar->setStyleSheet(titleBarPicture(image));
        if (m_navigation)
            m_navigation->setSkinImage(QLatin1String(kSkinFolder), image);
    } else {
        // Replaces the picture rule of an earlier skin, which would otherwise stay on the bar.
        if (m_titleBar)
            m_titleBar->setStyleSheet(QStringLiteral("border-image: none;"));
        if (m_navigation)
            m_navigation->setSkinColor(colour);
    }
    if (m_pages)
        m_pages->setSkinColor(colour);
}

void SkinChange::paintSidebar(NavigationForm* navigation)
{
    // Kept so that a later choose() reaches this sidebar too.
    m_navigation = navigation;
    if (!m_image.isEmpty()) {
        navigation->setSkinImage(QLatin1String(kSkinFolder), m_image);
        if (m_titleBar)
            m_titleBar->setStyleSheet(titleBarPicture(m_image));
    } else {
        navigation->setSkinColor(m_colour);
    }
}

SkinDialog* SkinChange::openChooser(QWidget* window, QWidget* button)
{
    auto* chooser = new SkinDialog(window);
    // The chooser may stand inside the window (a frameless dialog with a
    // parent) or as a window of its own: placed in the coordinates it lives in.
    QWidget* holder = chooser->isWindow() ? nullptr : chooser->parentWidget();
    // With the holder at (100, 50) on the screen, a button at (900, 60) becomes (800, 10). For a
    // window of its own the origin is (0, 0) and global positions stay as they are.
    const QPoint origin = holder ? holder->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    const QRect buttonArea(button->mapToGlobal(QPoint(0, 0)) - origin, button->size());
    const QRect windowArea(window->mapToGlobal(QPoint(0, 0)) - origin, window->size());
    const QScreen* screen = window->windowHandle() ? window->windowHandle()->screen() : QGuiApplication::primaryScreen();
    // Shifted by the same origin, so all three areas handed to WindowPlacement share one
    // coordinate system.
    const QRect available = screen ? screen->availableGeometry().translated(-origin) : QRect();
    chooser->move(WindowPlacement::below(buttonArea, chooser->size(), windowArea, available));
    return chooser;
}
