#pragma once

#include <QString>

namespace Application {

// An equation and its result as text.
class Formula
{
public:
    QString equation() const { return m_equation; }
    QString result() const { return m_result; }
    void setEquation(QString const &equation) { m_equation = equation; }
    void setResult(QString const &result) { m_result = result; }

private:
    QString m_equation;
    QString m_result;
};

} // namespace Application
