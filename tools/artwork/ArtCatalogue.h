#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

// Every drawn image with its resource path. It knows where each image lives
// on disk under resources/, which .qrc file lists it, and how to lay the
// whole set out on one contact sheet.
//
// Resource paths map to files like this:
//   :/HomePage/images/HomePage/x.png -> resources/HomePage/images/HomePage/x.png,
//                                       listed in resources/HomePage.qrc
//   :/images/x.png (the updater)     -> resources/updater/images/x.png,
//                                       listed in resources/updater/updater.qrc
class ArtCatalogue
{
public:
    struct Entry {
        QString resourcePath;
        QImage image;            // the still image, or the first frame
        QVector<QImage> frames;  // more than one for an animation
        int frameDelayMs = 0;
        QColor backdrop;         // what the image sits on in the program
    };

    void add(const QString &resourcePath, const QImage &image, const QColor &backdrop = Qt::white);
    void addAnimation(const QString &resourcePath, const QVector<QImage> &frames, int delayMs,
                      const QColor &backdrop);

    const QVector<Entry> &entries() const { return m_entries; }

    // Writes every still image into `root` (the resources folder) and the
    // frames of each animation as numbered PNG files into `framesDir`.
    bool writeImages(const QString &root, const QString &framesDir, QString *error) const;
    bool writeQrcFiles(const QString &root, QString *error) const;

    // One sheet of the whole set, grouped by resource folder.
    QImage contactSheet() const;
    // One sheet per resource folder at natural size, for a close look.
    QVector<QPair<QString, QImage>> groupSheets() const;

    static QString diskPath(const QString &resourcePath);
    static QString qrcFile(const QString &resourcePath);
    static QString qrcEntry(const QString &resourcePath);

private:
    QStringList groups() const;
    QImage sheet(const QStringList &groups, int width, qreal maxTileWidth, qreal maxTileHeight,
                 bool title) const;

    QVector<Entry> m_entries;
};
