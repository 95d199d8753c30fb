/*
 * Works as a small state machine around m_entry, which is both the text on display and the current
 * operand. Digit keys edit it while m_typing is set; operation and equals combine it with
 * m_accumulator through apply, and results come back through setResult, which ends typing.
 * m_operandReady tells a fresh operand from one left over after an operation key. Failures pass
 * through fail, and the arithmetic keys then do nothing until the error is cleared. The memory is
 * separate and survives both clear and an error.
 */
#include "CalculatorEngine.h"

#include <cmath>

namespace {

// Digits a keyed number may have, sign and point not counted.
const int kMaxDigits = 16;

int digitCount(const QString& entry)
{
    int n = 0;
    for (const QChar c : entry) {
        if (c.isDigit())
            ++n;
    }
    return n;
}

} // namespace

QString CalculatorEngine::format(double value)
{
    if (value == 0)
        return QStringLiteral("0");   // no "-0"
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads 0.3.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // 1e+20 reads as 1e20; a plain number stays plain.
        text.replace(QLatin1String("e+"), QLatin1String("e"));
    }
    return text;
}

QString CalculatorEngine::symbol(Operation op)
{
    switch (op) {
    case Add:
        return QStringLiteral("+");
    case Subtract:
        return QStringLiteral("−");
    case Multiply:
        return QStringLiteral("×");
    case Divide:
        return QStringLiteral("÷");
    case None:
        break;
    }
    return QString();
}

QString CalculatorEngine::display() const
{
    return hasError() ? m_error : m_entry;
}

QString CalculatorEngine::pendingText() const
{
    if (hasError() || m_pending == None)
        return QString();
    return QStringLiteral("%1 %2").arg(format(m_accumulator), symbol(m_pending));
}

double CalculatorEngine::current() const
{
    return m_entry.toDouble();
}

// Drops the pending and the repeatable operation, so nothing carries on from a failed calculation.
// It returns false so that apply can report and leave in one statement.
bool CalculatorEngine::fail(const QString& message)
{
    m_error = message;
    m_pending = None;
    m_operandReady = false;
    m_lastOp = None;
    m_typing = false;
    m_entry = QStringLiteral("0");
    return false;
}

// Stores the value as formatted text, so later keys read the rounded number. A value that is not
// finite becomes an error instead.
void CalculatorEngine::setResult(double value)
{
    if (!std::isfinite(value)) {
        fail(QStringLiteral("溢出"));
        return;
    }
    m_entry = format(value);
    m_typing = false;
    m_operandReady = true;
}

// On false the error state is already set and result must not be used. Zero divisors are caught
// before dividing, with a message of their own for 0 ÷ 0.
bool CalculatorEngine::apply(double left, Operation op, double right, double& result)
{
    switch (op) {
    case Add:
        result = left + right;
        break;
    case Subtract:
        result = left - right;
        break;
    case Multiply:
        result = left * right;
        break;
    case Divide:
        if (right == 0)
            return fail(left == 0 ? QStringLiteral("结果未定义") : QStringLiteral("除数不能为零"));
        result = left / right;
        break;
    case None:
        result = right;
        break;
    }
    if (!std::isfinite(result))
        return fail(QStringLiteral("溢出"));
    return true;
}

void CalculatorEngine::startEntry()
{
    // A key after an error starts afresh.
    if (hasError())
        clear();
    // After a result or an operation key the shown number is replaced, not extended.
    if (!m_typing) {
        m_entry = QStringLiteral("0");
        m_typing = true;
    }
    m_operandReady = true;
}

void CalculatorEngine::digit(int value)
{
    if (value < 0 || value > 9)
        return;
    startEntry();
    if (digitCount(m_entry) >= kMaxDigits)
        return;
    // A leading zero gives way to the digit: "0" then 7 is "7". "-0", left by ± on a keyed 0, then
    // 5 is "-5".
    if (m_entry == QLatin1String("0"))
        m_entry = QString::number(value);
    else if (m_entry == QLatin1String("-0"))
        m_entry = QStringLiteral("-%1").arg(value);
    else
        m_entry += QString::number(value);
}

void CalculatorEngine::point()
{
    startEntry();
    if (!m_entry.contains(QLatin1Char('.')))
        m_entry += QLatin1Char('.');
}

void CalculatorEngine::backspace()
{
    if (hasError()) {
        clear();
        return;
    }
    // Only a number being keyed can be shortened; a result stays whole.
    if (!m_typing)
        return;
    m_entry.chop(1);
    if (m_entry.isEmpty() || m_entry == QLatin1String("-"))
        m_entry = QStringLiteral("0");
}

void CalculatorEngine::operation(Operation op)
{
    if (hasError() || op == None)
        return;
    if (m_pending != None && !m_operandReady) {
        // A second operation key in a row replaces the first.
        m_pending = op;
        return;
    }
    const double value = current();
    // In 2 + 3 × 4, "+" stores 2, "×" first works out 2 + 3 and shows 5, and "=" then gives 20.
    if (m_pending != None) {
        double result = 0;
        if (!apply(m_accumulator, m_pending, value, result))
            return;
        m_accumulator = result;
        setResult(result);
    } else {
        m_accumulator = value;
    }
    m_typing = false;
    // Must follow setResult, which sets the flag. Left true, a second operation key would
    // calculate with the shown result instead of replacing the sign.
    m_operandReady = false;
    m_pending = op;
    m_lastOp = None;
}

void CalculatorEngine::equals()
{
    if (hasError())
        return;
    double result = 0;
    // With 2 + 3 = this gives 5 and keeps "+ 3", so the next "=" gives 8. In 5 + = the shown 5
    // serves as the right operand and the result is 10.
    if (m_pending != None) {
        const double right = current();
        if (!apply(m_accumulator, m_pending, right, result))
            return;
        m_lastOp = m_pending;
        m_lastOperand = right;
        m_pending = None;
    } else if (m_lastOp != None) {
        if (!apply(current(), m_lastOp, m_lastOperand, result))
            return;
    } else {
        // With nothing to work out, the entry is just tidied: "1.50" becomes "1.5".
        setResult(current());
        return;
    }
    m_accumulator = result;
    setResult(result);
}

void CalculatorEngine::percent()
{
    if (hasError())
        return;
    const double x = current();
    double value = x / 100;
    // 200 + 10 % turns the entry into 20, so "=" gives 220. The pending operation is kept.
    if (m_pending == Add || m_pending == Subtract)
        value = m_accumulator * x / 100;
    setResult(value);
}

void CalculatorEngine::squareRoot()
{
    if (hasError())
        return;
    const double x = current();
    if (x < 0) {
        fail(QStringLiteral("无效输入"));
        return;
    }
    // Only the shown operand changes: 9 + 16 √ = gives 13.
    setResult(std::sqrt(x));
}

void CalculatorEngine::negate()
{
    if (hasError())
        return;
    // A number being keyed has its text changed, so more digits can follow.
    if (m_typing) {
        if (m_entry.startsWith(QLatin1Char('-')))
            m_entry.remove(0, 1);
        else
            m_entry.prepend(QLatin1Char('-'));
        return;
    }
    setResult(-current());
}

void CalculatorEngine::clear()
{
    m_error.clear();
    m_entry = QStringLiteral("0");
    m_typing = false;
    m_accumulator = 0;
    m_pending = None;
    m_operandReady = false;
    m_lastOp = None;
    m_lastOperand = 0;
}

void CalculatorEngine::clearEntry()
{
    if (hasError()) {
        clear();
        return;
    }
    m_entry = QStringLiteral("0");
    m_typing = false;
    // The 0 counts as an operand: 8 × 3 CE + works out 8 × 0 and does not merely swap the sign.
    m_operandReady = true;
}

void CalculatorEngine::memoryClear()
{
    m_memory = 0;
    m_memorySet = false;
}

void CalculatorEngine::memoryRecall()
{
    if (!m_memorySet)
        return;
    // setResult does not remove an error, and display would go on showing the message.
    if (hasError())
        clear();
    setResult(m_memory);
}

void CalculatorEngine::memoryAdd()
{
    if (hasError())
        return;
    const double sum = m_memory + current();
    if (!std::isfinite(sum))
        return;
    m_memory = sum;
    // Set even when the sum is 0, so the memory counts as in use until memoryClear.
    m_memorySet = true;
    m_typing = false;
}

void CalculatorEngine::memorySubtract()
{
    if (hasError())
        return;
    const double difference = m_memory - current();
    if (!std::isfinite(difference))
        return;
    m_memory = difference;
    m_memorySet = true;
    m_typing = false;
}
