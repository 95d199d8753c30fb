#pragma once

#include <QString>
#include <QWidget>

namespace Ui {
class CellBk;
}

// Background popup of the practice page: eight tiles, each sending its
// picture and the background colour that goes with it. It hides itself
// when the mouse leaves it.
class CellBk : public QWidget
{
    Q_OBJECT
public:
    explicit CellBk(QWidget* parent = nullptr);
    ~CellBk() override;

    // Picture and colour of tile 1 to 8; empty texts for any other number.
    static QString tilePicture(int tile);
    static QString tileColour(int tile);

signals:
    void sendBkData(QString picture, QString colour);

public slots:
    void receiveBkButtonSLot();

protected:
    void leaveEvent(QEvent* event) override;

private:
    Ui::CellBk* ui;
};
