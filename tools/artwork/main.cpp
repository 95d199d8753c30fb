// artwork-gen: draws every image of both programs.
//
//   artwork-gen --out <resources dir> --frames <dir> [--sheet <png>] [--group-sheets <dir>]
//
// Animations are written as numbered PNG frames plus <frames>/animations.txt;
// tools/artwork/generate assembles them (Qt cannot write GIF).

#include "ArtCatalogue.h"
#include "ArtGroups.h"
#include "ArtKit.h"
#include "Glyphs.h"
#include "SharedArt.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QTextStream>

namespace {

// Draws the glyphs in a grid ten across, in the order of the enum. The count comes from
// AlignRight, so that must remain the last value and the values must run from 0 without gaps.
QImage glyphSheet()
{
    const int count = int(Glyphs::Glyph::AlignRight) + 1;
    const int cell = 72;
    // Adding 9 before dividing rounds the row count up: 41 glyphs need 5 rows, 40 need 4.
    QImage img(cell * 10, cell * ((count + 9) / 10), QImage::Format_RGB32);
    img.fill(QColor(60, 60, 60));
    QPainter p(&img);
    ArtKit::prepare(p);
    for (int i = 0; i < count; ++i) {
        const QRectF box((i % 10) * cell + 12, (i / 10) * cell + 12, 48, 48);
        p.fillRect(box, QColor(80, 80, 80));
        Glyphs::draw(p, Glyphs::Glyph(i), box, Qt::white, 1.8);
    }
    return img;
}

}

int main(int argc, char *argv[])
{
    // Must come before the application object, which loads the platform plugin in its constructor.
    // The offscreen plugin lets the tool run without a display; a platform the user has set is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption outOption("out", "Resources folder to write into.", "dir");
    const QCommandLineOption framesOption("frames", "Folder for animation frames.", "dir");
    const QCommandLineOption sheetOption("sheet", "Contact sheet PNG to write.", "png");
    const QCommandLineOption groupOption("group-sheets", "Folder for one sheet per resource folder.", "dir");
    const QCommandLineOption glyphOption("glyph-sheet", "PNG showing every line icon large.", "png");
    const QCommandLineOption iconsOption("icons", "Folder for the program's hicolor icons.", "dir");
    parser.addOptions({outOption, framesOption, sheetOption, groupOption, glyphOption, iconsOption});
    // Prints the help or an error and exits by itself on --help or an unknown option. Missing
    // required options are not its concern, hence the check below.
    parser.process(app);
    if (!parser.isSet(outOption) || !parser.isSet(framesOption)) {
        err << "artwork-gen: --out and --frames are required\n";
        return 2;
    }

    // Qt quietly replaces a missing font with another, which would change the lettering in the
    // pictures, so the tool stops before drawing. The font list needs the application object to
    // exist.
    if (!QFontDatabase().families().contains(ArtKit::fontFamily())) {
        err << "artwork-gen: the font \"" << ArtKit::fontFamily()
            << "\" is missing (Debian package fonts-wqy-microhei)\n";
        return 1;
    }

    ArtCatalogue catalogue;
    addSkinArt(catalogue);
    addHomePageArt(catalogue);
    addMenuIconArt(catalogue);
    addMoveFunctionsArt(catalogue);
    addMessageArt(catalogue);
    addWelcomeArt(catalogue);
    addQuestionCellArt(catalogue);
    addEditorIconArt(catalogue);
    addMachineArt(catalogue);
    addUpdaterArt(catalogue);

    QString error;
    const QString out = parser.value(outOption);
    // The resource lists are written only after the images succeeded, so error describes the first
    // step that failed.
    if (!catalogue.writeImages(out, parser.value(framesOption), &error)
        || !catalogue.writeQrcFiles(out, &error)) {
        err << "artwork-gen: " << error << "\n";
        return 1;
    }
    if (parser.isSet(sheetOption)) {
        QImageWriter writer(parser.value(sheetOption), "png");
        writer.setCompression(100);  // Qt 5 counts 0 to 100; 100 packs tightest
        // The conversion drops the alpha channel, leaving an opaque sheet.
        if (!writer.write(catalogue.contactSheet().convertToFormat(QImage::Format_RGB32))) {
            err << "artwork-gen: " << parser.value(sheetOption) << ": " << writer.errorString() << "\n";
            return 1;
        }
    }
    if (parser.isSet(groupOption)) {
        const QDir dir(parser.value(groupOption));
        dir.mkpath(QStringLiteral("."));
        for (const auto &sheet : catalogue.groupSheets()) {
            QString name = sheet.first;
            // Slashes become dashes so that each sheet lands directly in the one folder: a/b.qrc
            // turns into a-b.png.
            name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1String(".qrc"), QLatin1String(".png"));
            sheet.second.convertToFormat(QImage::Format_RGB32).save(dir.filePath(name), "png");
        }
    }
    if (parser.isSet(iconsOption)) {
        // The desktop menus' sizes of the hicolor theme.
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            // The marker %2 occurs twice and one arg call fills both, so size 48 gives
            // hicolor/48x48/apps.
            const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(parser.value(iconsOption)).arg(size);
            // The result is not tested here; a folder that could not be made shows up as a write
            // error just below.
            QDir().mkpath(folder);
            QImageWriter writer(folder + QStringLiteral("/kestrova.png"), "png");
            writer.setCompression(100);
            if (!writer.write(SharedArt::programIcon(size))) {
                err << "artwork-gen: " << writer.fileName() << ": " << writer.errorString() << "\n";
                return 1;
            }
        }
    }
    if (parser.isSet(glyphOption))
        glyphSheet().save(parser.value(glyphOption), "png");
    QTextStream(stdout) << catalogue.entries().size() << " images\n";
    return 0;
}
