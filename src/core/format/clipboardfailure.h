#pragma once

#include <QException>
#include <QString>

/// @brief Why a text could not be placed on the clipboard.
class ClipboardFailure : public QException
{
  public:
    explicit ClipboardFailure(QString reason) : m_reason(std::move(reason)), m_what(m_reason.toUtf8()) {}

    void raise() const override { throw *this; }
    ClipboardFailure *clone() const override { return new ClipboardFailure(*this); }
    const char *what() const noexcept override { return m_what.constData(); }
    QString reason() const { return m_reason; }

  private:
    QString m_reason;
    QByteArray m_what;
};
