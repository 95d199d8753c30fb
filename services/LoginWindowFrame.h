#pragma once

class QWidget;

// The white window with a soft dark edge that the login windows draw.
namespace LoginWindowFrame {

void paint(QWidget* window);

} // namespace LoginWindowFrame
