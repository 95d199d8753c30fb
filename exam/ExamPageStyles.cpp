/*
 * Fills style sheet templates with a colour given as the bare component list that rgba() takes,
 * such as "0,120,215,255".
 */
#include "ExamPageStyles.h"

#include "SkinColor.h"

QString ExamPageStyles::startButton(const QString& skinColour)
{
    return QStringLiteral("QPushButton{background-color: rgba(%1);border-radius:5px;color: rgb(255, 255, 255);"
                          "font: 16pt \"微软雅黑\";}QPushButton:hover{background-color: rgba(%2)}")
        .arg(skinColour, SkinColor::hover(skinColour));
}

QString ExamPageStyles::rowButton(const QString& skinColour)
{
    // %1 stands in three places and the single arg() call fills them all, so border, text and
    // hover fill share one colour.
    return QStringLiteral("QPushButton{font: 75 11pt \"微软雅黑\";width:80px;height:23px;border-radius:5px;"
                          "border:1px solid rgba(%1);color: rgba(%1);}"
                          "QPushButton:hover{color: rgb(255, 255, 255);background-color: rgba(%1);}")
        .arg(skinColour);
}
