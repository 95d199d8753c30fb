/*
 * Paints the pictures of the message boxes and hands them to the catalogue under one resource
 * folder. A picture starts as the plain panel from SharedArt; the question type table and the
 * report box then draw on top of it, and the other two use the panel as it is. Positions are fixed
 * pixel numbers, so a change of panel size means working the layout out again.
 */
#include "ArtCatalogue.h"
#include "ArtGroups.h"
#include "ArtKit.h"
#include "SharedArt.h"

#include <QPainter>

using namespace ArtKit;

namespace {

const QString folder = QStringLiteral(":/QMessage/images/QMessage/");

// The question types and what each asks of the candidate.
QImage questionTypes()
{
    const QSize size(580, 340);
    QImage img = SharedArt::dialogPanel(size);
    QPainter p(&img);
    prepare(p);
    p.fillRect(QRectF(30, 24, 3, 18), Colors::brand);
    text(p, QRectF(42, 18, 300, 30), QStringLiteral("题型说明"), Colors::text, 18, true,
         Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRectF(24, 54, 532, 1), QColor(230, 230, 230));

    struct Row {
        const char *name;
        const char *what;
    };
    // The order matters: the chip colour below is chosen by row index, and the loop bound of 9
    // must match this table.
    const Row rows[] = {
        {"A1型题", "单句型最佳选择题：一个题干，五个备选答案中选出一个最佳答案"},
        {"A2型题", "病历摘要型最佳选择题：以一段病历为题干，选出一个最佳答案"},
        {"A3型题", "病历组型最佳选择题：一个病例下设若干问题，每题选一个最佳答案"},
        {"A4型题", "病历串型最佳选择题：病情逐步展开，每问选出一个最佳答案"},
        {"X型题", "多项选择题：从备选答案中选出两个或两个以上的正确答案"},
        {"B1型题", "标准配伍题：若干题共用一组备选答案，每个答案可选一次、多次或不选"},
        {"填空题", "在题目的空白处填写正确的内容"},
        {"判断题", "判断题干的叙述是否正确"},
        {"问答题", "按题目要求作答，对照参考答案自行评判"},
    };
    // Nine rows of 29.5 from 62 end at 62 + 265.5 = 327.5, which leaves 12.5 pixels above the
    // bottom of the 340 high panel.
    const qreal top = 62;
    const qreal rowHeight = 29.5;
    for (int i = 0; i < 9; ++i) {
        const qreal y = top + i * rowHeight;
        if (i % 2 == 1)
            p.fillRect(QRectF(24, y, 532, rowHeight), QColor(245, 249, 241));
        const QRectF chip(32, y + 5, 62, rowHeight - 10);
        p.setPen(Qt::NoPen);
        p.setBrush(i < 6 ? Colors::brand : Colors::examBlue);
        p.drawRoundedRect(chip, 4, 4);
        text(p, chip, QString::fromUtf8(rows[i].name), Qt::white, 12, true);
        text(p, QRectF(106, y, 446, rowHeight), QString::fromUtf8(rows[i].what), QColor(60, 60, 60), 12.5,
             false, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return img;
}

// The chapter report box: a panel with a rule under its title row.
QImage reportPanel()
{
    QImage img = SharedArt::dialogPanel(QSize(576, 312));
    QPainter p(&img);
    // The rule runs from 31 to 545, so 31 pixels stay free on both sides of the 576 wide panel.
    p.fillRect(QRectF(31, 60, 514, 1), QColor(232, 232, 232));
    return img;
}

}

void addMessageArt(ArtCatalogue &catalogue)
{
    const QColor page(236, 236, 236);
    catalogue.add(folder + QStringLiteral("tianjiabijitankuang.png"), SharedArt::dialogPanel(QSize(480, 260)), page);
    catalogue.add(folder + QStringLiteral("onlineregisterbk.png"), reportPanel(), page);
    catalogue.add(folder + QStringLiteral("tixingjieshi.png"), questionTypes(), page);
    catalogue.add(folder + QStringLiteral("subjectbk.png"), SharedArt::dialogPanel(QSize(820, 572)), page);
}
