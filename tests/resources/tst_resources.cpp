// Every compiled-in image the programs name resolves and has its size.

#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QtTest>

namespace {

// Filled with braces in member order: path, width, height and, where needed, the limit flag.
struct Expected {
    QString path;
    int width;   // 0: no size is prescribed, the image only has to load
    int height;
    bool widthIsLimit = false;  // width is an upper bound, height free
};

// The one list behind both table-driven tests. An image added here is checked for its size, and if
// its name ends in _normal.png it is also compared with its hover and pressed forms.
QVector<Expected> expectedImages()
{
    QVector<Expected> list;
    // Leaves widthIsLimit false, so entries with an upper bound have to be appended to the list
    // directly.
    auto add = [&](const QString &path, int w, int h) { list.append({path, w, h}); };

    const QString skin = QStringLiteral(":/Skin/images/Skin/");
    // Each word stands for a set of four files, such as blue_b.jpg, blue_d.jpg, blue_in.png and
    // blue_out.png, which makes 16 images.
    for (const char *word : {"blue", "green", "pink", "back"}) {
        const QString w = QString::fromLatin1(word);
        add(skin + w + "_b.jpg", 208, 700);
        add(skin + w + "_d.jpg", 816, 700);
        add(skin + w + "_in.png", 10, 90);
        add(skin + w + "_out.png", 10, 90);
    }

    const QString home = QStringLiteral(":/HomePage/images/HomePage/");
    // Thirteen stems with two states each give 26 images of one size.
    for (const char *stem : {"shouye", "kaoshitiku", "yatiban", "cuotichongzuo", "wodeshoucang", "xuexibiji",
                             "monikaochang", "renjiduihua", "shitichazhao", "wenguzhixin", "kuaisubeiti",
                             "xuexibaogao", "gengduogongneng"}) {
        add(home + stem + "_normal.png", 208, 47);
        add(home + stem + "_hover.png", 208, 47);
    }
    add(home + "title.png", 3, 18);
    add(home + "manyfuntion.png", 167, 304);
    add(home + "sycnchronization_normal.png", 0, 0);
    for (const char *name : {"weishengzige", "yishizige", "zhiyeyaoshi"})
        add(home + name + ".png", 26, 26);
    for (const char *name : {"Hygienicqualification", "Physicianqualification", "Licensedpharmacist"})
        add(home + name + ".png", 0, 0);
    add(home + "qianbi.png", 29, 29);
    add(home + "sousuoanniu(1).png", 20, 20);
    // The plain forms here do not end in _normal.png, so the hover comparison cannot derive these
    // pairs and names them itself.
    for (const char *name : {"shujubeifenb", "shujubeifen_hover", "shujuhuanyuan", "shujuhuanyuan_hover"})
        add(home + name + ".png", 177, 48);

    const QString menu = QStringLiteral(":/MenuIcon/images/MenuIcon/");
    add(menu + "kestrova_normal.png", 290, 78);
    add(menu + "corvelnet_normal.png", 290, 78);
    for (const char *stem : {"huanfu", "shezhi", "zuixiaohua", "zuidahua", "guanbi"})
        for (const char *state : {"_normal", "_hover", "_pressed"})
            add(menu + stem + state + ".png", 28, 24);
    add(menu + "zhankaixiangyou.png", 10, 90);
    add(menu + "zhankaixiangyouhover.png", 10, 90);
    add(menu + "delete.png", 11, 12);
    add(menu + "weidenglu.png", 0, 0);
    add(menu + "sanjiaojiantou.png", 0, 0);

    const QString more = QStringLiteral(":/MoveFuntions/images/MoveFuntions/");
    for (const char *name : {"kaoshizhinan", "zaixiankecheng", "ruanjianshezhi", "shujubeifen", "shujuxiufu",
                             "yijianfankui", "kaoshizixun", "guanyuruanjian"})
        add(more + name + ".png", 28, 28);

    const QString message = QStringLiteral(":/QMessage/images/QMessage/");
    add(message + "tianjiabijitankuang.png", 480, 260);
    add(message + "onlineregisterbk.png", 576, 312);
    add(message + "tixingjieshi.png", 580, 340);
    add(message + "subjectbk.png", 0, 0);

    const QString welcome = QStringLiteral(":/Welcome/images/Welcome/");
    add(welcome + "beijing.jpg", 1024, 700);
    add(welcome + "close_namal.png", 9, 11);
    add(welcome + "close_hover.png", 9, 11);
    add(welcome + "logo.png", 602, 163);
    add(welcome + "varnhallogo.png", 602, 163);
    add(welcome + "waiting.gif", 124, 124);

    const QString cell = QStringLiteral(":/QuestionCell/images/QuestionCell/");
    // These may be at most 16 pixels wide. The 0 for the height is never compared.
    for (const char *name : {"radiooff", "radioon", "checkbox", "checkboxon"})
        list.append({cell + name + ".png", 16, 0, true});
    add(cell + "right.png", 22, 22);
    add(cell + "error.png", 22, 22);
    add(cell + "fontbk.png", 210, 92);
    add(cell + "cellbk.png", 210, 110);
    for (int i = 1; i <= 8; ++i)
        add(cell + QStringLiteral("bg%1.png").arg(i), 34, 34);

    const QString icon = QStringLiteral(":/icon/images/icon/");
    for (const char *name : {"textbold", "textitalic", "textunder", "fileprint"})
        add(icon + name + ".png", 24, 24);
    for (const char *name : {"textleft", "textright", "textcenter"})
        add(icon + name + ".png", 26, 24);
    add(icon + "sewlectoff.png", 0, 0);

    const QString machine = QStringLiteral(":/machine/images/machine/");
    // The widths differ from button to button while the height is always 45. pressed tells whether
    // a third image is expected; btn_cal has none.
    const struct {
        const char *stem;
        int width;
        bool pressed;
    } bar[] = {{"btn_last", 114, true}, {"btn_next", 110, true}, {"btn_help", 106, true},
               {"btn_submit", 106, true}, {"btn_cal", 106, false}};
    for (const auto &b : bar) {
        add(machine + b.stem + "_normal.png", b.width, 45);
        add(machine + b.stem + "_hover.png", b.width, 45);
        if (b.pressed)
            add(machine + b.stem + "_pressed.png", b.width, 45);
    }
    add(machine + "ic_card_status.png", 225, 30);
    add(machine + "ic_card_status2.png", 225, 30);
    add(machine + "arrow_down.png", 0, 0);
    add(machine + "arrow_up.png", 0, 0);
    add(machine + "dialog_bg_1.png", 497, 362);
    add(machine + "machine_bg.png", 1280, 706);
    add(machine + "login_bg.png", 674, 156);
    add(machine + "seat_no_bg.png", 403, 254);
    add(machine + "seat_no2_bg.png", 314, 206);
    add(machine + "check_full_bg.png", 265, 254);
    add(machine + "machine_instruction_bg.png", 314, 278);
    add(machine + "material_bg.png", 480, 490);
    for (const char *stem : {"btn_relogin", "btn_beginmachine"})
        for (const char *state : {"_normal", "_hover", "_pressed"})
            add(machine + stem + state + ".png", 138, 55);

    // The updater's own tree.
    add(":/images/beijing.jpg", 1024, 700);
    // The first five names of this group also stand under the Welcome prefix with the same sizes.
    // Each path is a resource of its own and is checked by itself.
    add(":/images/close_namal.png", 9, 11);
    add(":/images/close_hover.png", 9, 11);
    add(":/images/logo.png", 602, 163);
    add(":/images/varnhallogo.png", 602, 163);
    add(":/images/toubukestrova.png", 99, 29);
    add(":/images/toubucorvelnet.png", 99, 29);
    return list;
}

// Gives the mean of each colour channel over all pixels, rounded down. The image must have at
// least one pixel, because the sums are divided by the pixel count.
QColor averageColor(const QImage &image)
{
    // 64-bit sums, since an int would overflow beyond about 8.4 million fully bright pixels.
    qint64 r = 0, g = 0, b = 0;
    // Brings every source to the same 32-bit layout without alpha, so transparency plays no part
    // in the mean.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            r += qRed(px);
            g += qGreen(px);
            b += qBlue(px);
        }
    // The cast comes before the multiplication, so the product is formed in 64 bits as well.
    const qint64 n = qint64(img.width()) * img.height();
    return QColor(int(r / n), int(g / n), int(b / n));
}

}

// The first two tests run once for each row of their data functions, so one bad image fails its
// own row and the others are still checked.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void imageLoadsWithItsSize_data();
    void imageLoadsWithItsSize();
    void hoverDiffersFromNormal_data();
    void hoverDiffersFromNormal();
    void skinSetsCarryTheirColours();
    void waitingAnimationHasFrames();
};

void TestResources::imageLoadsWithItsSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("widthIsLimit");
    // The path doubles as the row name, so a failure names its image.
    for (const Expected &e : expectedImages())
        QTest::newRow(qPrintable(e.path)) << e.path << e.width << e.height << e.widthIsLimit;
}

void TestResources::imageLoadsWithItsSize()
{
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, widthIsLimit);
    // Asked first, so that a file absent from the resources and one that cannot be decoded fail
    // with different messages.
    QVERIFY2(QFile::exists(path), "missing from the resources");
    // Read through QImageReader because it can say why decoding failed; a QImage alone would just
    // be null.
    QImageReader reader(path);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    // With a limit of 16, a width of 12 passes and 17 fails, whatever the height. Without a limit
    // both sides must match exactly, and a width of 0 asks only that the image loads.
    if (widthIsLimit) {
        QVERIFY(image.width() <= width);
    } else if (width > 0) {
        QCOMPARE(image.size(), QSize(width, height));
    }
}

void TestResources::hoverDiffersFromNormal_data()
{
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("active");
    for (const Expected &e : expectedImages()) {
        // Only the normal images start a pair; the hover and pressed entries of the list are
        // passed over here.
        if (!e.path.endsWith(QLatin1String("_normal.png")))
            continue;
        // Cuts the 11 characters of the suffix, so btn_next_normal.png leaves btn_next, to which
        // the other states are added.
        const QString stem = e.path.left(e.path.size() - int(strlen("_normal.png")));
        for (const char *state : {"_hover.png", "_pressed.png"}) {
            const QString other = stem + QLatin1String(state);
            // A state without a file makes no row and no failure here. If the image is required,
            // it is in expectedImages() and the size test reports it missing.
            if (QFile::exists(other))
                QTest::newRow(qPrintable(other)) << e.path << other;
        }
    }
    // Pairs whose names do not follow the _normal pattern have to be written out by hand.
    const QString home = QStringLiteral(":/HomePage/images/HomePage/");
    QTest::newRow("backup") << home + "shujubeifenb.png" << home + "shujubeifen_hover.png";
    QTest::newRow("restore") << home + "shujuhuanyuan.png" << home + "shujuhuanyuan_hover.png";
    QTest::newRow("splash close") << ":/Welcome/images/Welcome/close_namal.png"
                                  << ":/Welcome/images/Welcome/close_hover.png";
    QTest::newRow("handle") << ":/MenuIcon/images/MenuIcon/zhankaixiangyou.png"
                            << ":/MenuIcon/images/MenuIcon/zhankaixiangyouhover.png";
}

void TestResources::hoverDiffersFromNormal()
{
    QFETCH(QString, normal);
    QFETCH(QString, active);
    const QImage a(normal);
    const QImage b(active);
    QVERIFY(!a.isNull() && !b.isNull());
    // Both are converted to one format, so that a different way of storing the same picture does
    // not pass as a different look. ARGB32 keeps alpha, so a change in transparency alone counts.
    QVERIFY2(a.convertToFormat(QImage::Format_ARGB32) != b.convertToFormat(QImage::Format_ARGB32),
             "the active state looks the same as the normal one");
}

// The word "blue" names the green set and "green" the blue one.
void TestResources::skinSetsCarryTheirColours()
{
    // Only the _b image of each set is measured and stands for the whole set.
    const QColor blueWord = averageColor(QImage(":/Skin/images/Skin/blue_b.jpg"));
    const QColor greenWord = averageColor(QImage(":/Skin/images/Skin/green_b.jpg"));
    const QColor pink = averageColor(QImage(":/Skin/images/Skin/pink_b.jpg"));
    const QColor back = averageColor(QImage(":/Skin/images/Skin/back_b.jpg"));
    // The channel must be strictly greater than both others, so a grey average fails. An average
    // of (90, 140, 100) would pass as green.
    QVERIFY2(blueWord.green() > blueWord.red() && blueWord.green() > blueWord.blue(), "the \"blue\" set is not green");
    QVERIFY2(greenWord.blue() > greenWord.red() && greenWord.blue() > greenWord.green(), "the \"green\" set is not blue");
    QVERIFY2(pink.red() > pink.green() && pink.red() > pink.blue(), "the pink set is not pink");
    // The brightest of the three channels must lie in the lower half of the range, which bounds
    // the other two as well.
    QVERIFY2(qMax(back.red(), qMax(back.green(), back.blue())) < 128, "the wood set is not dark");
}

// Steps through the frames by hand without starting the movie, so no timer or event loop is
// involved.
void TestResources::waitingAnimationHasFrames()
{
    QMovie movie(QStringLiteral(":/Welcome/images/Welcome/waiting.gif"));
    QVERIFY(movie.isValid());
    // A still picture would load and pass the size test, so the number of frames has to be asked
    // for separately.
    QVERIFY2(movie.frameCount() > 1, "waiting.gif is not animated");
    for (int i = 0; i < movie.frameCount(); ++i) {
        QVERIFY(movie.jumpToFrame(i));
        // Each frame must have the full size, not just the first one that the size test sees.
        QCOMPARE(movie.currentImage().size(), QSize(124, 124));
    }
}

// Unlike the guiless variant this starts a GUI application, so a Qt platform plugin must be
// available. The moc include belongs to the Q_OBJECT class defined above.
QTEST_MAIN(TestResources)
#include "tst_resources.moc"
