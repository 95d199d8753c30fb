#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Line icons drawn on a 24 x 24 design grid and scaled into any box. The
// stroke is given in grid units, so one glyph reads the same at every size.
namespace Glyphs {

enum class Glyph {
    House, OpenBook, Target, Redo, Star, Notebook, Clipboard, Monitor, Search,
    History, Bolt, Chart, Grid, Sync, Pencil, Phone, Layers, Gift, Shirt, Gear,
    Minimise, Maximise, Close, Signpost, PlayCourse, Database, Wrench, Bubble,
    News, Info, User, CaretDown, ChevronLeft, ChevronRight, ChevronDown,
    ChevronUp, Check, Cross, Printer, Question, Calculator, Submit, CloudUp,
    CloudDown, AlignLeft, AlignCenter, AlignRight
};

void draw(QPainter &p, Glyph glyph, const QRectF &box, const QColor &color, qreal stroke = 1.8);

}
