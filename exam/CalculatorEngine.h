#pragma once

#include <QString>

// The arithmetic of the exam calculator, key by key, as a pocket
// calculator does it: operations run in the order they are keyed
// (2 + 3 × 4 = 20), "=" again repeats the last operation, and a division
// by zero or the root of a negative number ends in an error state that
// shows a message instead of inf or nan until the next clear or digit.
class CalculatorEngine
{
public:
    enum Operation { None, Add, Subtract, Multiply, Divide };

    void digit(int value);   // 0 to 9
    void point();
    void backspace();
    void operation(Operation op);
    void equals();
    // x% of the first operand for + and −, x/100 otherwise.
    void percent();
    void squareRoot();
    void negate();
    // "C": everything but the memory.
    void clear();
    // "CE": the number being keyed.
    void clearEntry();

    void memoryClear();
    void memoryRecall();
    void memoryAdd();
    void memorySubtract();

    QString display() const;
    bool hasError() const { return !m_error.isEmpty(); }
    bool hasMemory() const { return m_memorySet; }
    double memory() const { return m_memory; }
    // The pending "first operand and operation", e.g. "12 ×"; empty when none.
    QString pendingText() const;

    static QString format(double value);
    static QString symbol(Operation op);

private:
    double current() const;
    void setResult(double value);
    bool fail(const QString& message);
    bool apply(double left, Operation op, double right, double& result);
    void startEntry();

    QString m_entry = QStringLiteral("0");
    bool m_typing = false;     // digits go on the end of m_entry
    // The display holds a number keyed or worked out since the last
    // operation key: the next operation key works with it.
    bool m_operandReady = false;
    double m_accumulator = 0;
    Operation m_pending = None;
    // For "=" pressed again.
    Operation m_lastOp = None;
    double m_lastOperand = 0;
    double m_memory = 0;
    bool m_memorySet = false;
    QString m_error;
};
