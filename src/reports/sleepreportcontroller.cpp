/*
 * Turns a device's sleep sessions into the data a report dialog shows. An opening fetches the
 * sessions; a non-empty reply fills the picker, selects and shows the first session, and then
 * makes the dialog visible. Picking another id changes nothing on display until renderSession()
 * looks it up in the stored list and passes it to show(). That method rebuilds the rating, rings
 * and detail lines together and announces them with one signal. The static slice builders depend
 * only on their arguments, so they can be used without a controller.
 */
#include "sleepreportcontroller.h"

#include "customer.h"
#include "customerapi.h"
#include "notifier.h"
#include "reporttexts.h"
#include "serviceclient.h"
#include "servicefuture.h"
#include "sleepreportmath.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <algorithm>

Q_LOGGING_CATEGORY(lcSleepReport, "mattress.reports")

SleepReportController::SleepReportController(QObject *parent) : SleepReportController(Inputs{}, parent) {}

SleepReportController::SleepReportController(const Inputs &inputs, QObject *parent)
    : QObject(parent), m_client(inputs.client), m_notifier(inputs.notifier)
{
}

void SleepReportController::classBegin() {}

void SleepReportController::setShowDialog(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit isShowDialogChanged();
}

void SleepReportController::setCurrentId(const QVariant &id)
{
    if (id == m_currentId)
        return;
    m_currentId = id;
    emit currentIdChanged();
}

void SleepReportController::openDialog(const QVariantMap &resident)
{
    // Without a client the call does nothing: the opening count, the stored sessions and the
    // dialog stay as they were.
    if (!m_client)
        return;
    const QString deviceCode = resident.value(QStringLiteral("deviceCode")).toString();
    // Only the latest opening's reply counts. Opened for one resident and then for another, a late
    // reply for the first would otherwise show the first one's nights in the dialog the operator
    // opened for the second; a double click would warn twice that there is no data.
    const quint64 opening = ++m_opening;
    // A failed fetch is only logged here, so whatever the dialog showed before stays in place.
    ServiceFuture::settle(
        CustomerApi(m_client).getSleep05Data(deviceCode), this,
        [this, opening](const Envelope &envelope) {
            if (opening != m_opening)
                return;
            if (!applySessions(envelope.data.toArray()) && m_notifier)
                m_notifier->warning(ReportTexts::NoSleepData);
        },
        [] { qCInfo(lcSleepReport) << "sleep sessions could not be fetched"; });
}

bool SleepReportController::applySessions(const QJsonArray &sessions)
{
    // Returns before touching any member, so an earlier report survives an empty reply. Data that
    // is not an array ends here too, since toArray() then gives an empty one.
    if (sessions.isEmpty())
        return false;
    m_dataList = sessions;
    m_options.clear();
    for (const QJsonValue &v : sessions) {
        const QJsonObject s = v.toObject();
        m_options.append(
            QVariantMap{{QStringLiteral("label"), s.value(QStringLiteral("startTime")).toString()},
                        {QStringLiteral("value"), s.value(QStringLiteral("id")).toVariant()}});
    }
    // The new entries are announced before the new id, so a picker bound to both already has the
    // matching entry when the selection changes.
    emit optionsChanged();
    setCurrentId(sessions.first().toObject().value(QStringLiteral("id")).toVariant());
    // Called directly and not left to the id's change signal: reopening for the same first session
    // leaves the id equal and emits nothing, yet the details may be newer.
    show(sessions.first().toObject());
    setShowDialog(true);
    return true;
}

void SleepReportController::renderSession()
{
    // The id went out to the picker as a QVariant, so it is turned back into JSON to be compared
    // with the stored sessions. If none matches, the report on display stays.
    const QJsonValue wanted = QJsonValue::fromVariant(m_currentId);
    for (const QJsonValue &v : std::as_const(m_dataList)) {
        if (Customer::sameId(v.toObject().value(QStringLiteral("id")), wanted)) {
            show(v.toObject());
            return;
        }
    }
}

QVariantList SleepReportController::scoreSlicesFor(const QJsonValue &score)
{
    // Clamping keeps both slices within 0 to 100 and their sum at 100: a score of 85 gives 85 and
    // 15, while 120 gives 100 and 0.
    const double value = std::clamp(SleepReportMath::scoreOf(score), 0.0, 100.0);
    return {QVariantMap{{QStringLiteral("label"), ReportTexts::ScoreSlice},
                        {QStringLiteral("value"), value},
                        {QStringLiteral("color"), ReportTexts::ScoreColor}},
            QVariantMap{{QStringLiteral("label"), QString()},
                        {QStringLiteral("value"), 100.0 - value},
                        {QStringLiteral("color"), ReportTexts::RemainderColor}}};
}

bool SleepReportController::stagesEmpty() const
{
    // all_of is true for an empty list, so this also holds before a first session has been shown.
    return std::all_of(m_stageSlices.begin(), m_stageSlices.end(), [](const QVariant &slice) {
        return slice.toMap().value(QStringLiteral("value")).toDouble() <= 0;
    });
}

QVariantList SleepReportController::stageSlicesFor(const QJsonObject &session)
{
    // The order here fixes the order of the slices and, by position, their colours. The strings on
    // the right are the session's JSON keys and must match the service's spelling.
    const std::pair<QString, const char *> stages[] = {{ReportTexts::StageUp, "qysc"},
                                                       {ReportTexts::StageAwake, "zcqxsc"},
                                                       {ReportTexts::StageLight, "qdsmsc"},
                                                       {ReportTexts::StageMedium, "zdsmsc"},
                                                       {ReportTexts::StageDeep, "sdsmsc"}};
    QList<double> minutes;
    for (const auto &stage : stages) {
        const QJsonValue v = session.value(QLatin1String(stage.second));
        // Accepts a number or a numeric string: 30 and "30" both give 30. A missing key, null or
        // unreadable text becomes 0, so the stage keeps its place in the list.
        minutes.append(v.isDouble() ? v.toDouble() : v.toString().toDouble());
    }
    // Shares are worked out over all stages at once, because rounding each alone could miss 100:
    // three equal stages would give 33 each, 99 in total.
    const QList<int> shares = SleepReportMath::shares(minutes);
    QVariantList slices;
    for (qsizetype i = 0; i < minutes.size(); ++i) {
        const QString minutesText = Customer::displayText(QJsonValue(minutes.at(i)));
        const QString share = SleepReportMath::shareText(shares.at(i));
        // "minutes" and the label keep the received figure, while "value", which sizes the slice,
        // is held at 0 or above. A stage of -5 is therefore labelled -5 but takes no room in the
        // ring.
        slices.append(QVariantMap{
            {QStringLiteral("name"), stages[i].first},
            {QStringLiteral("minutes"), minutes.at(i)},
            {QStringLiteral("value"), std::max(0.0, minutes.at(i))},
            {QStringLiteral("share"), share},
            {QStringLiteral("label"), stages[i].first + minutesText + ReportTexts::Minutes +
                                          QLatin1Char('\n') + ReportTexts::SharePrefix + share +
                                          QLatin1Char('%')},
            {QStringLiteral("color"), ReportTexts::SeriesColors.at(i % ReportTexts::SeriesColors.size())}});
    }
    return slices;
}

void SleepReportController::show(const QJsonObject &session)
{
    m_shown = session;
    const QJsonValue score = session.value(QStringLiteral("score"));
    m_rating = SleepReportMath::rating(SleepReportMath::scoreOf(score));
    // The title prints the score through scoreText(), not the clamped value that sizes the ring,
    // so the two can differ for a score outside 0 to 100.
    m_ringTitle = ReportTexts::ScorePrefix + SleepReportMath::scoreText(score) + QLatin1Char('\n') + m_rating;
    m_scoreSlices = scoreSlicesFor(score);
    m_stageSlices = stageSlicesFor(session);

    auto line = [](const QString &label, const QString &value) {
        return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
    };
    // Only an absent or null count becomes the dash; a count of 0 is a real result and goes
    // through displayText().
    const QJsonValue movements = session.value(QStringLiteral("tdcs"));
    m_details = {line(ReportTexts::StartTimeLabel, session.value(QStringLiteral("startTime")).toString()),
                 line(ReportTexts::EndTimeLabel, session.value(QStringLiteral("endTime")).toString()),
                 line(ReportTexts::TotalLabel,
                      SleepReportMath::formatSleepDuration(session.value(QStringLiteral("smzsc")))),
                 // The session carries no count of get-ups (only their minutes), so the line says so
                 // rather than pass minutes off as a count.
                 line(ReportTexts::NightUpCountLabel, ReportTexts::NoValue),
                 line(ReportTexts::MovementsLabel, movements.isUndefined() || movements.isNull()
                                                       ? ReportTexts::NoValue
                                                       : Customer::displayText(movements))};
    // Emitted last because all the report's properties share this signal: a view reading any of
    // them now gets values from the same session.
    emit rendered();
}

QVariantList SleepReportController::stageLabels(double radius, double arm, double labelHeight, double top,
                                                double bottom) const
{
    // Takes the same non-negative values that size the slices, in the same order, so the labels
    // are laid out for the ring as drawn and each "slice" index refers to a position in
    // m_stageSlices.
    QList<double> values;
    for (const QVariant &slice : m_stageSlices)
        values.append(slice.toMap().value(QStringLiteral("value")).toDouble());
    QVariantList out;
    const auto labels = SleepReportMath::ringLabels(values, radius, arm, labelHeight, top, bottom);
    for (const SleepReportMath::RingLabel &label : labels)
        out.append(QVariantMap{{QStringLiteral("slice"), label.slice},
                               {QStringLiteral("right"), label.right},
                               {QStringLiteral("edgeX"), label.edgeX},
                               {QStringLiteral("edgeY"), label.edgeY},
                               {QStringLiteral("bendX"), label.bendX},
                               {QStringLiteral("labelY"), label.labelY}});
    return out;
}

ServiceClient *SleepReportController::client() const
{
    return m_client;
}

void SleepReportController::setClient(ServiceClient *client)
{
    if (client == m_client)
        return;
    m_client = client;
    emit inputsChanged();
}

Notifier *SleepReportController::notifier() const
{
    return m_notifier;
}

void SleepReportController::setNotifier(Notifier *notifier)
{
    if (notifier == m_notifier)
        return;
    m_notifier = notifier;
    emit inputsChanged();
}
