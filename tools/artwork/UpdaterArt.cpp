/*
 * Registers the updater's pictures under its own resource prefix, drawing them with the shared
 * routines so that they match the main program's. The large logos are the white versions for the
 * dark splash; the small ones use the coloured version.
 */
#include "ArtCatalogue.h"
#include "ArtGroups.h"
#include "SharedArt.h"

// The updater's own copies: it is a separate program with its own resources.
void addUpdaterArt(ArtCatalogue &catalogue)
{
    const QString folder = QStringLiteral(":/images/");
    const QColor splash(30, 120, 70);
    catalogue.add(folder + QStringLiteral("beijing.jpg"), SharedArt::splashBackground());
    catalogue.add(folder + QStringLiteral("close_namal.png"), SharedArt::splashClose(false), splash);
    catalogue.add(folder + QStringLiteral("close_hover.png"), SharedArt::splashClose(true), splash);
    catalogue.add(folder + QStringLiteral("logo.png"), SharedArt::productLogo(QSize(602, 163), true), splash);
    catalogue.add(folder + QStringLiteral("varnhallogo.png"), SharedArt::partnerLogo(QSize(602, 163), true), splash);
    // At 29 pixels high these logos stay below the height of 120 from which a tagline is drawn.
    catalogue.add(folder + QStringLiteral("toubukestrova.png"), SharedArt::productLogo(QSize(99, 29), false));
    catalogue.add(folder + QStringLiteral("toubucorvelnet.png"), SharedArt::partnerLogo(QSize(99, 29), false));
}
