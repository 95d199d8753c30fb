/*
 * Offers eight background tiles as one popup. All tile buttons share one slot, which finds the
 * sender's position and emits the picture name and colour for it. Picking a tile does not close
 * the popup; the mouse leaving it does.
 */
#include "CellBk.h"

#include "WindowTranslucency.h"
#include "ui_CellBk.h"

namespace {

// In tile order: tile 1 is the first entry, so tile 3 gives "bg3.png" with "227,225,218,255".
const char* const kColours[] = {"243,243,243,255", "229,233,243,255", "227,225,218,255", "243,247,243,255",
                                "239,227,241,255", "255,255,255,255", "241,233,217,255", "48,48,48,255"};

} // namespace

CellBk::CellBk(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::CellBk)
{
    ui->setupUi(this);
    WindowTranslucency::apply(this);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    // These connections go by name at run time, so the slot's spelling here and in the header must
    // stay the same.
    for (QPushButton* button : {ui->pushButton, ui->pushButton_2, ui->pushButton_3, ui->pushButton_4,
                                ui->pushButton_5, ui->pushButton_6, ui->pushButton_7, ui->pushButton_8})
        connect(button, SIGNAL(clicked(bool)), this, SLOT(receiveBkButtonSLot()));
}

CellBk::~CellBk()
{
    delete ui;
}

QString CellBk::tilePicture(int tile)
{
    return tile >= 1 && tile <= 8 ? QStringLiteral("bg%1.png").arg(tile) : QString();
}

QString CellBk::tileColour(int tile)
{
    return tile >= 1 && tile <= 8 ? QString::fromLatin1(kColours[tile - 1]) : QString();
}

void CellBk::receiveBkButtonSLot()
{
    // Null when the slot is called directly rather than by a signal; no tile matches then and
    // nothing is sent.
    const QObject* button = sender();
    const QPushButton* tiles[] = {ui->pushButton, ui->pushButton_2, ui->pushButton_3, ui->pushButton_4,
                                  ui->pushButton_5, ui->pushButton_6, ui->pushButton_7, ui->pushButton_8};
    for (int i = 0; i < 8; ++i) {
        if (button == tiles[i]) {
            emit sendBkData(tilePicture(i + 1), tileColour(i + 1));
            return;
        }
    }
}

void CellBk::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    close();
}
