/*
 * Checks the calculator on two levels: table rows send keys straight to CalculatorEngine and
 * compare its display, error flag and pending text, while one window test sends real key and mouse
 * events to Calculator. A row is a string of blank-separated tokens that key() turns into engine
 * calls, so it reads as the keys pressed. Each row starts with a fresh engine, but the window test
 * is one running session whose later steps depend on the value and memory left by the earlier
 * ones.
 */
#include "Calculator.h"
#include "CalculatorEngine.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Keys by their faces, blank-separated: digits and ".", + - * / = % r (root)
// n (sign) C CE BS MC MR M+ M-.
void key(CalculatorEngine& e, const QString& token)
{
    using Op = CalculatorEngine::Operation;
    // Built once, on the first call. A token is looked up whole, so "CE" is one key and "-" is
    // subtraction; a negative number is keyed as its digits followed by n.
    static const QHash<QString, std::function<void(CalculatorEngine&)>> actions = {
        {"+", [](CalculatorEngine& c) { c.operation(Op::Add); }},
        {"-", [](CalculatorEngine& c) { c.operation(Op::Subtract); }},
        {"*", [](CalculatorEngine& c) { c.operation(Op::Multiply); }},
        {"/", [](CalculatorEngine& c) { c.operation(Op::Divide); }},
        {"=", [](CalculatorEngine& c) { c.equals(); }},
        {"%", [](CalculatorEngine& c) { c.percent(); }},
        {"r", [](CalculatorEngine& c) { c.squareRoot(); }},
        {"n", [](CalculatorEngine& c) { c.negate(); }},
        {"C", [](CalculatorEngine& c) { c.clear(); }},
        {"CE", [](CalculatorEngine& c) { c.clearEntry(); }},
        {"BS", [](CalculatorEngine& c) { c.backspace(); }},
        {"MC", [](CalculatorEngine& c) { c.memoryClear(); }},
        {"MR", [](CalculatorEngine& c) { c.memoryRecall(); }},
        {"M+", [](CalculatorEngine& c) { c.memoryAdd(); }},
        {"M-", [](CalculatorEngine& c) { c.memorySubtract(); }},
    };
    if (actions.contains(token)) {
        actions.value(token)(e);
        return;
    }
    // A number is typed character by character: "0.1" becomes digit 0, point, digit 1.
    for (const QChar c : token) {
        if (c == QLatin1Char('.'))
            e.point();
        else
            e.digit(c.digitValue());
    }
}

} // namespace

class TstCalculator : public QObject
{
    Q_OBJECT
private slots:
    void arithmetic_data();
    void arithmetic();
    void keyboardAndMouse();
};

void TstCalculator::arithmetic_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("error");
    QTest::addColumn<QString>("pending");

    // There is no precedence: 2 + 3 gives 5 first, then 5 * 4 gives 20.
    QTest::newRow("chained in keyed order") << "2 + 3 * 4 =" << "20" << false << "";
    // The second operation key completes 2 + 3, so 5 waits with the × while the display shows the
    // 4 being typed.
    QTest::newRow("chain shows the running result") << "2 + 3 * 4" << "4" << false << "5 ×";
    QTest::newRow("second operation key replaces the first") << "5 + * 2 =" << "10" << false << "";
    // A repeated equals applies the last operation and operand again: 5 + 3 = 8, then 8 + 3 = 11.
    QTest::newRow("equals again repeats") << "5 + 3 = =" << "11" << false << "";
    // In binary the sum is 0.30000000000000004; shown with 15 significant digits it is 0.3.
    QTest::newRow("tenths add up plainly") << "0.1 + 0.2 =" << "0.3" << false << "";
    QTest::newRow("a third") << "1 / 3 =" << "0.333333333333333" << false << "";
    QTest::newRow("one point only") << "3 . . 5" << "3.5" << false << "";
    QTest::newRow("division by zero") << "10 / 0 =" << "除数不能为零" << true << "";
    QTest::newRow("zero by zero") << "0 / 0 =" << "结果未定义" << true << "";
    QTest::newRow("division by zero in a chain") << "8 / 0 +" << "除数不能为零" << true << "";
    // The + after the error is dropped, so the 2 starts a new entry and = has nothing to add it
    // to.
    QTest::newRow("error ignores operations") << "10 / 0 = + 2 =" << "2" << false << "";
    QTest::newRow("a digit after an error starts afresh") << "10 / 0 = 5" << "5" << false << "";
    QTest::newRow("clear after an error") << "10 / 0 = C" << "0" << false << "";
    // An operation followed directly by = uses the shown value as both operands, so each pair
    // squares it: about 1e16 becomes 1e32, 1e64, 1e128, 1e256 and then 1e512, beyond the double
    // limit of about 1.8e308.
    QTest::newRow("overflow") << "9999999999999999 * = * = * = * = * =" << "溢出" << true << "";
    // With + pending, 10 % means 10 percent of 200, so the entry becomes 20 and the addition still
    // waits.
    QTest::newRow("percent of the first operand when adding") << "200 + 10 %" << "20" << false << "200 +";
    QTest::newRow("percent then equals") << "200 + 10 % =" << "220" << false << "";
    // With * pending, the percentage is a plain fraction: 50 * 0.1 = 5.
    QTest::newRow("percent when multiplying") << "50 * 10 % =" << "5" << false << "";
    QTest::newRow("percent alone") << "50 %" << "0.5" << false << "";
    QTest::newRow("square root") << "16 r" << "4" << false << "";
    // To 15 significant digits the root is 1.41421356237310, and the trailing zero is dropped.
    QTest::newRow("root of two") << "2 r" << "1.4142135623731" << false << "";
    QTest::newRow("root of a negative") << "9 n r" << "无效输入" << true << "";
    // The root acts on the second operand alone: 16 becomes 4, and the + then completes 9 * 4 =
    // 36.
    QTest::newRow("root as the second operand") << "9 * 16 r +" << "36" << false << "36 +";
    QTest::newRow("sign while typing") << "5 n" << "-5" << false << "";
    // With no second operand typed, n takes the first one: 5 + (-5) = 0.
    QTest::newRow("sign of the first operand as second") << "5 + n =" << "0" << false << "";
    QTest::newRow("sign of a result") << "2 - 5 = n" << "3" << false << "";
    // CE drops the 3 but keeps "5 +", so the result is 5 + 4 = 9.
    QTest::newRow("clear entry keeps the operation") << "5 + 3 CE 4 =" << "9" << false << "";
    QTest::newRow("backspace") << "123 BS" << "12" << false << "";
    QTest::newRow("backspace to zero") << "7 BS BS" << "0" << false << "";
    // The seventeenth digit is ignored; the number is neither rounded nor shifted.
    QTest::newRow("sixteen digits at most") << "12345678901234567" << "1234567890123456" << false << "";
    // C clears the calculation but not the memory, which holds 5 + 3 = 8.
    QTest::newRow("memory adds") << "5 M+ 3 M+ C MR" << "8" << false << "";
    QTest::newRow("memory subtracts") << "5 M+ 2 M- C MR" << "3" << false << "";
    QTest::newRow("memory recall as an operand") << "4 M+ 10 - MR =" << "6" << false << "";
    QTest::newRow("memory cleared") << "5 M+ MC C MR" << "0" << false << "";
}

void TstCalculator::arithmetic()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(bool, error);
    QFETCH(QString, pending);

    CalculatorEngine e;
    for (const QString& token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        key(e, token);
    QCOMPARE(e.display(), display);
    QCOMPARE(e.hasError(), error);
    QCOMPARE(e.pendingText(), pending);
    QVERIFY(!e.display().contains(QLatin1String("inf")));
    QVERIFY(!e.display().contains(QLatin1String("nan")));
}

void TstCalculator::keyboardAndMouse()
{
    auto calculator = std::make_unique<Calculator>();
    calculator->setSkinColor(QStringLiteral("20,120,60,255"));
    calculator->show();
    // Key events are sent only after the window is really up.
    QVERIFY(QTest::qWaitForWindowExposed(calculator.get()));

    QTest::keyClicks(calculator.get(), QStringLiteral("12+3"));
    QCOMPARE(calculator->pendingText(), QStringLiteral("12 +"));
    QTest::keyClick(calculator.get(), Qt::Key_Return);
    QCOMPARE(calculator->displayText(), QStringLiteral("15"));
    // An operation key after equals carries on from the result: 15 * 2 = 30. Return above and the
    // keypad's Enter below both act as equals.
    QTest::keyClick(calculator.get(), Qt::Key_Asterisk, Qt::KeypadModifier);
    QTest::keyClick(calculator.get(), Qt::Key_2, Qt::KeypadModifier);
    QTest::keyClick(calculator.get(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(calculator->displayText(), QStringLiteral("30"));

    QVERIFY(!calculator->memoryShown());
    // Ctrl+P adds the shown 30 to the memory. Escape then clears the display but not the memory,
    // so Ctrl+R brings the 30 back.
    QTest::keyClick(calculator.get(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(calculator->memoryShown());
    QTest::keyClick(calculator.get(), Qt::Key_Escape);
    QCOMPARE(calculator->displayText(), QStringLiteral("0"));
    QTest::keyClick(calculator.get(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(calculator->displayText(), QStringLiteral("30"));

    // The same by mouse: every face the window promises is a button.
    for (const char* face : {"MC", "MR", "M+", "M−", "←", "C", "CE", "√", "±", "%", "+", "−", "×", "÷", "=", ".",
                             "0", "9"})
        QVERIFY2(calculator->button(QString::fromUtf8(face)), face);
    // Button faces are the printed signs, ÷ and the long −, not the / and - of the keyboard. The
    // shown 30 is the dividend.
    QTest::mouseClick(calculator->button(QStringLiteral("÷")), Qt::LeftButton);
    QTest::mouseClick(calculator->button(QStringLiteral("0")), Qt::LeftButton);
    QTest::mouseClick(calculator->button(QStringLiteral("=")), Qt::LeftButton);
    QCOMPARE(calculator->displayText(), QStringLiteral("除数不能为零"));
    // The digit clears the error and starts a new entry, F9 turns it into -9 and @ takes its root,
    // which is refused.
    QTest::keyClicks(calculator.get(), QStringLiteral("9"));
    QTest::keyClick(calculator.get(), Qt::Key_F9);
    QTest::keyClick(calculator.get(), Qt::Key_At);
    QCOMPARE(calculator->displayText(), QStringLiteral("无效输入"));

    // Ctrl+W closes it; it goes with its window.
    QPointer<Calculator> watched = calculator.release();
    // The unique_ptr has given up the window by now. Closing deletes it, and a pointer still
    // owning it would delete it a second time.
    QTest::keyClick(watched.data(), Qt::Key_W, Qt::ControlModifier);
    QTRY_VERIFY(watched.isNull());
}

QTEST_MAIN(TstCalculator)
#include "tst_calculator.moc"
