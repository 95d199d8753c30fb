/*
 * Draws the pictures of the exam machine's screens, from the button bar and login screen to the
 * information cards, and files them in the ArtCatalogue under their resource paths. addMachineArt
 * drives it: tables describe the buttons, and loops call one drawing function per button and
 * state, while the larger panels are added singly. Each function that returns an image makes its
 * own canvas and paints from back to front; whiteCard and cardHeader instead paint on a painter
 * they are given, in that order. Most wording is fixed inside the pictures, so changing a text
 * means drawing the picture again.
 */
#include "ArtCatalogue.h"
#include "ArtGroups.h"
#include "ArtKit.h"
#include "Glyphs.h"

#include <QLinearGradient>
#include <QPainter>

using namespace ArtKit;
using Glyphs::Glyph;

namespace {

const QString folder = QStringLiteral(":/machine/images/machine/");
const QColor deepBlue(0, 87, 146);
const QColor cardBlue(41, 157, 216);
const QColor titleBlue(0, 170, 255);

enum class State { Normal, Hover, Pressed };

// A button of the exam room's button bar, on the blue window. The normal
// look is white; hover turns it deep blue, pressing darkens it further and
// sinks it by a pixel. The submit button is orange throughout.
QImage barButton(int w, int h, Glyph glyph, const QString &caption, bool glyphAfter, State state, bool submit)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    prepare(p);
    QColor fill = Qt::white;
    QColor ink(0, 100, 170);
    // Tested before the state, so a submit-style button keeps its orange family and white ink in
    // all three states and never reaches the blue branches.
    if (submit) {
        fill = state == State::Normal ? Colors::orange
             : state == State::Hover  ? QColor(255, 130, 40)
                                      : QColor(214, 78, 0);
        ink = Qt::white;
    } else if (state == State::Hover) {
        fill = deepBlue;
        ink = Qt::white;
    } else if (state == State::Pressed) {
        fill = QColor(0, 64, 110);
        ink = Qt::white;
    }
    // Pressing moves the face down without resizing it and drops the shadow, so the button seems
    // to sit on the window. At a height of 45 the face runs from 1 to 42, or from 2.5 to 43.5 when
    // pressed, and the shadow ends at 44, so everything stays on the canvas.
    const qreal sink = state == State::Pressed ? 1.5 : 0;
    const QRectF face(1, 1 + sink, w - 2, h - 4);
    p.setPen(Qt::NoPen);
    if (state != State::Pressed) {
        p.setBrush(QColor(0, 40, 80, 60));
        p.drawRoundedRect(face.translated(0, 2), 6, 6);
    }
    p.setBrush(fill);
    p.drawRoundedRect(face, 6, 6);
    const qreal px = 16;
    const qreal tw = textWidth(caption, px, true);
    const qreal icon = 18;
    const qreal gap = 6;
    // Caption, gap and icon are centred as one group, whichever comes first. For the 110-pixel
    // next button with a caption 48 wide, x is (110 - 72) / 2 = 19, the caption starts there and
    // the icon at 73. A group wider than w makes x negative and spills over both ends.
    const qreal x = (w - (tw + gap + icon)) / 2;
    const QRectF iconBox(glyphAfter ? x + tw + gap : x, face.center().y() - icon / 2, icon, icon);
    const QRectF textBox(glyphAfter ? x : x + icon + gap, face.top(), tw + 2, face.height());
    Glyphs::draw(p, glyph, iconBox, ink, 2.3);
    text(p, textBox, caption, ink, px, true, Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

// Start and relogin buttons of the login screen (138 x 55).
QImage loginButton(const QString &caption, bool primary, State state)
{
    QImage img = canvas(138, 55);
    QPainter p(&img);
    prepare(p);
    const qreal sink = state == State::Pressed ? 1.5 : 0;
    // The 55-pixel canvas leaves room for both offsets: the face ends at 50.5, the shadow at 53
    // and the pressed face at 52.
    const QRectF face(1.5, 1.5 + sink, 135, 49);
    if (state != State::Pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 40, 80, 40));
        p.drawRoundedRect(face.translated(0, 2.5), 8, 8);
    }
    QColor fill;
    QColor ink;
    // Both branches must set the pen themselves. The shadow step above, which also sets it, is
    // skipped when pressed, and the face drawn below would then take whatever pen the painter had.
    // The primary button has no outline; the other one needs its blue line to stand out from a
    // white ground.
    if (primary) {
        fill = state == State::Normal ? cardBlue : state == State::Hover ? QColor(70, 180, 236) : QColor(0, 110, 180);
        ink = Qt::white;
        p.setPen(Qt::NoPen);
    } else {
        fill = state == State::Normal ? Qt::white : state == State::Hover ? QColor(228, 243, 252) : QColor(200, 228, 246);
        ink = QColor(0, 120, 190);
        p.setPen(QPen(cardBlue, 1.5));
    }
    p.setBrush(fill);
    p.drawRoundedRect(face, 8, 8);
    text(p, face, caption, ink, 19, true);
    return img;
}

// The answer-card legend: three swatches in the number buttons' colours.
QImage legend(const QStringList &labels)
{
    QImage img = canvas(225, 30);
    QPainter p(&img);
    prepare(p);
    // Colours are paired with labels by position, so callers must pass at least three labels in
    // this order: blue, orange, grey. The second colour therefore means the current question in
    // one legend and a wrong answer in the other.
    const QColor colors[] = {cardBlue, Colors::orange, Colors::cardGrey};
    for (int i = 0; i < 3; ++i) {
        // Swatches start at 6, 80 and 154. A label begins 26 pixels after its swatch's x. The
        // half-pixel offsets put the one-pixel outline on whole pixels, which keeps it sharp.
        const qreal x = 6 + i * 74;
        p.setPen(QPen(QColor(131, 131, 131), 1));
        p.setBrush(colors[i]);
        p.drawRect(QRectF(x + 0.5, 7.5, 20, 15));
        text(p, QRectF(x + 26, 0, 46, 30), labels.at(i), Colors::text, 14, true, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return img;
}

QImage chevron(Glyph glyph)
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    prepare(p);
    Glyphs::draw(p, glyph, QRectF(0, 0, 16, 16), Qt::white, 2.8);
    return img;
}

// The tip dialogs' frame: a white card to the picture's edges (its window is
// exactly the card, square: a compositor shadows the whole window) with a
// pale header holding a notice mark left of where the dialog puts its title.
QImage tipDialog()
{
    QImage img = canvas(497, 362, Qt::white);
    QPainter p(&img);
    prepare(p);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(0, 0, 497, 69), QColor(234, 246, 253));
    p.fillRect(QRectF(0, 69, 497, 1), QColor(208, 232, 246));
    // The outline comes after the header fills, which reach the picture's edges and would
    // otherwise cover its upper part. Running from 0.5 to 496.5, it lies exactly on the outermost
    // pixels.
    p.setPen(QColor(200, 200, 200));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 496, 361));
    p.setPen(Qt::NoPen);
    p.setBrush(titleBlue);
    // The notice mark is an exclamation mark in white on a blue disc: a rounded bar from 31 to 42
    // and a dot around 47, both centred on x = 72 like the disc.
    p.drawEllipse(QPointF(72, 40), 15, 15);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(70.4, 31, 3.2, 11), 1.4, 1.4);
    p.drawEllipse(QPointF(72, 47), 2, 2);
    return img;
}

QImage windowBackground()
{
    QImage img = canvas(1280, 706, Qt::white);
    QPainter p(&img);
    prepare(p);
    QLinearGradient g(0, 0, 0, 706);
    g.setColorAt(0, QColor(56, 168, 226));
    g.setColorAt(1, QColor(10, 92, 160));
    p.fillRect(img.rect(), g);
    // Two broad soft beams and a quiet wave at the foot.
    p.setPen(Qt::NoPen);
    // An alpha of 12 out of 255 lightens the gradient by under 5 percent, and the next beam by
    // about 3. The gradient has to be down first, as these shapes only tint what lies beneath.
    p.setBrush(QColor(255, 255, 255, 12));
    p.drawPolygon(QPolygonF() << QPointF(0, 0) << QPointF(420, 0) << QPointF(120, 706) << QPointF(0, 706));
    p.setBrush(QColor(255, 255, 255, 8));
    p.drawPolygon(QPolygonF() << QPointF(520, 0) << QPointF(700, 0) << QPointF(420, 706) << QPointF(240, 706));
    QPainterPath wave;
    wave.moveTo(0, 640);
    wave.cubicTo(360, 600, 820, 690, 1280, 620);
    // Going through both bottom corners closes the curve into a band. Without these lines the path
    // would close straight from end to end and fill only the slivers between curve and chord.
    wave.lineTo(1280, 706);
    wave.lineTo(0, 706);
    wave.closeSubpath();
    p.setBrush(QColor(0, 30, 70, 40));
    p.drawPath(wave);
    return img;
}

QImage loginPanel()
{
    QImage img = canvas(674, 156);
    QPainter p(&img);
    prepare(p);
    p.setPen(QPen(QColor(150, 200, 235), 1.5));
    p.setBrush(QColor(236, 246, 253));
    p.drawRoundedRect(QRectF(1, 1, 672, 154), 10, 10);
    // Heading and hint stand on one line in overlapping boxes. The four characters at 18 pixels
    // take about 72, ending near 94, short of the hint's start at 110; a longer heading means
    // moving the hint.
    text(p, QRectF(22, 8, 200, 32), QStringLiteral("考生登录"), deepBlue, 18, true, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(110, 8, 330, 32), QStringLiteral("请输入准考证号后点击登录"), QColor(90, 130, 165), 13, false,
         Qt::AlignLeft | Qt::AlignVCenter);
    // Caption of the admission-number field, which the form places at 126, 45.
    text(p, QRectF(10, 45, 110, 35), QStringLiteral("准考证号："), deepBlue, 16, true, Qt::AlignRight | Qt::AlignVCenter);
    p.fillRect(QRectF(468, 22, 1, 112), QColor(190, 220, 240));
    text(p, QRectF(486, 34, 180, 30), QStringLiteral("欢迎参加考试"), deepBlue, 19, true, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(486, 72, 180, 22), QStringLiteral("请核对座位号与个人信息，"), QColor(80, 110, 140), 12.5, false,
         Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(486, 96, 180, 22), QStringLiteral("诚信应考，祝您考试顺利！"), QColor(80, 110, 140), 12.5, false,
         Qt::AlignLeft | Qt::AlignVCenter);
    return img;
}

// The layout is drawn up for a height of 254 and scaled by height alone; the width only serves for
// centring. Corner radius, outline and the thickness of the short rule stay the same at either
// size.
QImage seatCard(int w, int h)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    prepare(p);
    const QRectF card(1, 1, w - 2, h - 2);
    QLinearGradient g(card.topLeft(), card.bottomRight());
    g.setColorAt(0, QColor(60, 172, 230));
    g.setColorAt(1, QColor(0, 104, 182));
    p.setPen(QPen(QColor(255, 255, 255, 120), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(card, 12, 12);
    // The divisor has to be a floating-point number: with whole numbers 206 / 254 would be 0 and
    // the text would vanish. For the smaller card s is about 0.81, so the 120-pixel digit becomes
    // about 97.
    const qreal s = h / 254.0;
    text(p, QRectF(0, 16 * s, w, 36 * s), QStringLiteral("座位号"), Qt::white, 24 * s, true);
    p.fillRect(QRectF(w / 2.0 - 24 * s, 56 * s, 48 * s, 2), QColor(255, 255, 255, 150));
    text(p, QRectF(0, 60 * s, w, 140 * s), QStringLiteral("1"), Qt::white, 120 * s, true);
    text(p, QRectF(0, 204 * s, w, 30 * s), QStringLiteral("请按座位号入座"), QColor(255, 255, 255, 215), 15 * s);
    return img;
}

// The shadow reaches two pixels below r, so the canvas must be at least that much taller than the
// card's bottom edge. In checkPanel the card ends at 250 and its shadow at 252, on a canvas of
// 254.
void whiteCard(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 30, 70, 50));
    p.drawRoundedRect(r.translated(0, 2), 10, 10);
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 10, 10);
}

// Call it after whiteCard, which would paint over it. The radius of 10 repeats the one used there;
// if only one of them changes, blue and white corners no longer coincide.
void cardHeader(QPainter &p, const QRectF &card, qreal height, const QString &title)
{
    p.setPen(Qt::NoPen);
    p.setBrush(cardBlue);
    p.drawPath(roundedPath(QRectF(card.left(), card.top(), card.width(), height), 10, 10, 0, 0));
    text(p, QRectF(card.left(), card.top(), card.width(), height), title, Qt::white, 18, true);
}

// Both the large result and the two lines below it are fixed text: no check runs here, the picture
// just says that it is complete. The tick's 48-pixel box is centred on 132, 70 like the green
// disc.
QImage checkPanel()
{
    QImage img = canvas(265, 254);
    QPainter p(&img);
    prepare(p);
    const QRectF card(1, 1, 263, 249);
    whiteCard(p, card);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(67, 160, 71));
    p.drawEllipse(QPointF(132, 70), 36, 36);
    Glyphs::draw(p, Glyph::Check, QRectF(108, 46, 48, 48), Qt::white, 3.4);
    text(p, QRectF(0, 116, 265, 30), QStringLiteral("数据检查完成"), Colors::text, 18, true);
    const char *lines[] = {"考生数据包完整", "试卷数据包完整"};
    for (int i = 0; i < 2; ++i) {
        const qreal y = 160 + i * 34;
        Glyphs::draw(p, Glyph::Check, QRectF(58, y + 3, 18, 18), QColor(67, 160, 71), 3.2);
        text(p, QRectF(84, y, 160, 24), QString::fromUtf8(lines[i]), QColor(60, 60, 60), 15, false,
             Qt::AlignLeft | Qt::AlignVCenter);
    }
    return img;
}

QImage instructionPanel()
{
    QImage img = canvas(314, 278);
    QPainter p(&img);
    prepare(p);
    const QRectF card(1, 1, 312, 273);
    whiteCard(p, card);
    cardHeader(p, card, 46, QStringLiteral("操作说明"));
    // The text names keys (A to Z, the arrows, 2, 3 and 4), so it has to be redrawn if the exam
    // window's keys change. The loop below counts to a literal 5, which must follow the number of
    // lines; a smaller list would be read past its end.
    const char *lines[] = {
        "用鼠标单击选项即可作答",
        "按 A～Z 键快速选中选项",
        "按 ← → 键切换上一题、下一题",
        "按主键盘 2 打开计算器，3 查看帮助",
        "按 4 交卷，交卷后不能修改答案",
    };
    for (int i = 0; i < 5; ++i) {
        const qreal y = 60 + i * 42;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(226, 242, 251));
        p.drawEllipse(QPointF(30, y + 14), 11, 11);
        // This box is the square around the disc just drawn, 22 pixels wide and centred on 30, y +
        // 14, so the number sits in the middle.
        text(p, QRectF(19, y + 3, 22, 22), QString::number(i + 1), cardBlue, 13, true);
        text(p, QRectF(50, y, 256, 28), QString::fromUtf8(lines[i]), QColor(60, 60, 60), 13.5, false,
             Qt::AlignLeft | Qt::AlignVCenter);
    }
    return img;
}

// The candidate card; the bottom strip stays free for the two buttons.
QImage materialPanel()
{
    QImage img = canvas(480, 490);
    QPainter p(&img);
    prepare(p);
    const QRectF card(1, 1, 478, 485);
    whiteCard(p, card);
    cardHeader(p, card, 50, QStringLiteral("考生信息"));
    const QRectF photo(32, 80, 118, 148);
    p.setPen(QPen(QColor(200, 212, 224), 1));
    p.setBrush(QColor(234, 240, 246));
    p.drawRect(photo);
    Glyphs::draw(p, Glyph::User, photo.adjusted(14, 24, -14, -10), QColor(170, 184, 198), 1.6);
    text(p, QRectF(photo.left(), photo.bottom() + 6, photo.width(), 20), QStringLiteral("考生照片"),
         QColor(150, 160, 170), 12);
    // Labels and values alike are part of the picture; the function takes no candidate data.
    const char *fields[][2] = {
        {"姓名：", "测试考生"}, {"性别：", "男"}, {"准考证号：", "1001"},
        {"报考专业：", "测试专业"}, {"考场：", "第一试室"}, {"座位号：", "1"},
    };
    // Rows are 38 pixels apart, from 80 to 270, so the last rule lies at 301 and clears the
    // divider at 330. Labels end at 272 and values start at 276, which lines the colons up in one
    // column. A seventh row would put its rule at 339, below the divider.
    for (int i = 0; i < 6; ++i) {
        const qreal y = 80 + i * 38;
        const QString label = QString::fromUtf8(fields[i][0]);
        text(p, QRectF(176, y, 96, 28), label, QColor(120, 120, 120), 15, false, Qt::AlignRight | Qt::AlignVCenter);
        text(p, QRectF(276, y, 190, 28), QString::fromUtf8(fields[i][1]), Colors::text, 16, true,
             Qt::AlignLeft | Qt::AlignVCenter);
        p.fillRect(QRectF(176, y + 31, 280, 1), QColor(236, 236, 236));
    }
    p.fillRect(QRectF(24, 330, 432, 1), QColor(225, 225, 225));
    text(p, QRectF(0, 338, 480, 34), QStringLiteral("请核对以上信息，确认无误后点击“开始考试”"),
         QColor(220, 90, 0), 14, true);
    return img;
}

}

void addMachineArt(ArtCatalogue &catalogue)
{
    const QColor window(44, 154, 213);
    struct Bar {
        const char *stem;
        int width;
        Glyph glyph;
        const char *caption;
        bool glyphAfter;
        bool submit;
        bool pressedImage;
    };
    // The submit flag selects the orange look, not a function: btn_exit has it as well. Only
    // btn_next puts its arrow after the caption, so that it points away from the text. btn_cal has
    // no pressed picture, and nothing is filed under that name.
    const Bar bars[] = {
        {"btn_last", 114, Glyph::ChevronLeft, "上一题", false, false, true},
        {"btn_next", 110, Glyph::ChevronRight, "下一题", true, false, true},
        {"btn_help", 106, Glyph::Question, "帮助", false, false, true},
        {"btn_submit", 106, Glyph::Submit, "交卷", false, true, true},
        {"btn_exit", 106, Glyph::Close, "退出考试", false, true, true},
        {"btn_cal", 106, Glyph::Calculator, "计算器", false, false, false},
    };
    for (const Bar &b : bars) {
        const QString stem = folder + QString::fromLatin1(b.stem);
        const QString caption = QString::fromUtf8(b.caption);
        catalogue.add(stem + QStringLiteral("_normal.png"),
                      barButton(b.width, 45, b.glyph, caption, b.glyphAfter, State::Normal, b.submit), window);
        catalogue.add(stem + QStringLiteral("_hover.png"),
                      barButton(b.width, 45, b.glyph, caption, b.glyphAfter, State::Hover, b.submit), window);
        if (b.pressedImage)
            catalogue.add(stem + QStringLiteral("_pressed.png"),
                          barButton(b.width, 45, b.glyph, caption, b.glyphAfter, State::Pressed, b.submit), window);
    }

    const QColor card(189, 225, 243);
    catalogue.add(folder + QStringLiteral("ic_card_status.png"),
                  legend({QStringLiteral("已答"), QStringLiteral("当前"), QStringLiteral("未答")}), card);
    catalogue.add(folder + QStringLiteral("ic_card_status2.png"),
                  legend({QStringLiteral("正确"), QStringLiteral("错误"), QStringLiteral("未答")}), card);
    catalogue.add(folder + QStringLiteral("arrow_down.png"), chevron(Glyph::ChevronDown), window);
    catalogue.add(folder + QStringLiteral("arrow_up.png"), chevron(Glyph::ChevronUp), window);
    catalogue.add(folder + QStringLiteral("dialog_bg_1.png"), tipDialog(), QColor(120, 120, 120));

    catalogue.add(folder + QStringLiteral("machine_bg.png"), windowBackground());
    catalogue.add(folder + QStringLiteral("login_bg.png"), loginPanel(), window);
    // The same drawing at two sizes: 254 is the design height, so this one has a scale of exactly
    // 1, and the next is reduced to 206.
    catalogue.add(folder + QStringLiteral("seat_no_bg.png"), seatCard(403, 254), window);
    catalogue.add(folder + QStringLiteral("seat_no2_bg.png"), seatCard(314, 206), window);
    catalogue.add(folder + QStringLiteral("check_full_bg.png"), checkPanel(), window);
    catalogue.add(folder + QStringLiteral("machine_instruction_bg.png"), instructionPanel(), window);
    catalogue.add(folder + QStringLiteral("material_bg.png"), materialPanel(), window);

    const struct {
        const char *stem;
        const char *caption;
        bool primary;
    } logins[] = {{"btn_relogin", "重新登录", false}, {"btn_beginmachine", "开始考试", true}};
    // Unlike the bar's table, this one has no flag for the pressed look: both buttons get all
    // three states.
    for (const auto &b : logins) {
        const QString stem = folder + QString::fromLatin1(b.stem);
        const QString caption = QString::fromUtf8(b.caption);
        catalogue.add(stem + QStringLiteral("_normal.png"), loginButton(caption, b.primary, State::Normal), Qt::white);
        catalogue.add(stem + QStringLiteral("_hover.png"), loginButton(caption, b.primary, State::Hover), Qt::white);
        catalogue.add(stem + QStringLiteral("_pressed.png"), loginButton(caption, b.primary, State::Pressed), Qt::white);
    }
}
