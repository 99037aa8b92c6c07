#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

/**
 * @brief One row of the resident editor's form: where its value lives in the record, how it is
 * edited and labelled, and the message its required rule shows (empty when not required).
 *
 * A key is a field of the record, or "pair.member" for a member of a threshold pair.
 */
struct EditorField
{
    enum Control
    {
        Text,
        Radio,
        Date,
        Age,
        Select,
        TimeRange,
        Number
    };
    enum Arrows
    {
        NoArrow,
        UpRed,
        DownBlue,
        TwoUpRed
    };

    QString key;
    QString label;
    Control control = Text;
    QString placeholder;
    QString unit;
    Arrows arrows = NoArrow;
    QString requiredMessage;
    /// Second field of a time range, with its placeholder.
    QString endKey;
    QString endPlaceholder;
    /// Takes the whole row whatever the window width.
    bool fullRow = false;

    bool required() const { return !requiredMessage.isEmpty(); }
    /// The largest value a number box takes (its smallest is 0): rates per minute, delays in
    /// seconds up to a day, waits in minutes up to a day.
    int maxValue() const;
    QVariantMap toVariantMap() const;

    /// Every row of the form, in the order shown.
    static const QList<EditorField> &all();
    /// The row that edits @p key (as its first or second field); nullptr when none does.
    static const EditorField *find(const QString &key);
};
