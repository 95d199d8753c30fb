#pragma once

#include <QString>

// Question texts as rich text for the pages: image placeholders become image
// elements of the bank's images folder, angle brackets full width, line ends
// breaks, and a search keyword is marked. It reads image sizes from the
// folder and touches no database. The height of the last image measured is
// kept per object, for the rows that size themselves by their picture.
class QuestionTextRendering
{
public:
    // dataFolder: the bank's folder, as the store names it ("./data").
    explicit QuestionTextRendering(const QString& dataFolder);

    QString imageTagsToHtml(const QString& text, int unused = 0);
    QString imageTagsToInlineHtml(const QString& text);
    QString imageTagsToReportHtml(const QString& text, int unused = 0) const;
    QString imageTagsToSizedHtml(const QString& text, int width, int height) const;
    static QString removeImageTags(const QString& text);
    // The text as a screen reader should hear it where the pictures are
    // left out of the shown text: each picture named "题目图片 N" in order.
    static QString nameImageTags(const QString& text);
    // What a reader hears for the text's `number`th picture (from 1) where
    // the picture has no caption of its own: "题目图片 N".
    static QString pictureName(int number);
    QString highlightKeyword(const QString& text, const QString& keyword);

    // The last image measured by imageTagsToHtml; 0 after a keyword mark.
    int imageHeight() const;

private:
    QString m_dataFolder;
    int m_imageHeight = 0;
};
