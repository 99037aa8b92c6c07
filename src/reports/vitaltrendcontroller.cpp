/*
 * Fetches two value series for one device and period and holds them ready for a chart. Opening the
 * dialog starts a new round: it sets the default period, takes the device, empties the chart and
 * sends a query, whose reply passes through applySeries into the parallel lists m_times, m_heart
 * and m_breath. The axis top and the tooltip are worked out on request from those lists and the
 * two visibility flags, which is why both kinds of change emit chartChanged. Client and notifier
 * must be set before a query can go out.
 */
#include "vitaltrendcontroller.h"

#include "customer.h"
#include "customerapi.h"
#include "notifier.h"
#include "reporttexts.h"
#include "serviceclient.h"
#include "servicefuture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcSleepReport)

namespace {
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Numbers sent as text are parsed, and an entry that cannot be read becomes 0 instead of being
// skipped, so that position i keeps belonging to time i.
QVariantList numbers(const QJsonValue &list)
{
    QVariantList out;
    for (const QJsonValue &v : list.toArray())
        out.append(v.isDouble() ? v.toDouble() : v.toString().toDouble());
    return out;
}
} // namespace

// Starts with neither client nor notifier; until the setters supply both, queryVitals returns
// false.
VitalTrendController::VitalTrendController(QObject *parent) : VitalTrendController(Inputs{}, parent) {}

VitalTrendController::VitalTrendController(const Inputs &inputs, QObject *parent)
    : QObject(parent), m_client(inputs.client), m_notifier(inputs.notifier),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

void VitalTrendController::classBegin() {}

std::pair<QString, QString> VitalTrendController::defaultPeriod(const QDateTime &now)
{
    // At 14:30 on the 10th the period runs from 00:00:00 on the 8th to 14:30:00 on the 10th.
    const QDateTime begin(now.date().addDays(-2), QTime(0, 0, 0));
    return {begin.toString(DateTimeFormat), now.toString(DateTimeFormat)};
}

double VitalTrendController::niceAxisMax(double max)
{
    // Must come first: the logarithm below has no finite result for 0 or less.
    if (!std::isfinite(max) || max <= 0)
        return 5;
    // About five steps of 1, 2 or 5 times a power of ten, the top a whole number of steps.
    const double rawStep = max / 5;
    // For a max of 87 the raw step is 17.4 and the power 10; 10 is too small, 20 is enough, and
    // the top becomes 5 steps of 20, or 100.
    const double power = std::pow(10.0, std::floor(std::log10(rawStep)));
    // Used when even 5 times the power is too small: a max of 300 has a raw step of 60, so the
    // step is 100 and the top 300.
    double step = 10 * power;
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rawStep) {
            step = factor * power;
            break;
        }
    }
    return std::ceil(max / step) * step;
}

void VitalTrendController::setShowDialog(bool visible)
{
    // An unchanged value emits nothing, and a new one is stored before the signal so that handlers
    // read it. The other setters work the same way.
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit isShowDialogChanged();
}

void VitalTrendController::setBegin(const QString &value)
{
    if (value == m_begin)
        return;
    m_begin = value;
    emit periodChanged();
}

void VitalTrendController::setEnd(const QString &value)
{
    if (value == m_end)
        return;
    m_end = value;
    emit periodChanged();
}

void VitalTrendController::setHeartVisible(bool visible)
{
    if (visible == m_heartVisible)
        return;
    m_heartVisible = visible;
    // Hiding a series can lower axisMax, so the whole chart is announced as changed.
    emit chartChanged();
}

void VitalTrendController::setBreathVisible(bool visible)
{
    if (visible == m_breathVisible)
        return;
    m_breathVisible = visible;
    emit chartChanged();
}

void VitalTrendController::toggleSeries(int series)
{
    // Any other number is ignored.
    if (series == 0)
        setHeartVisible(!m_heartVisible);
    else if (series == 1)
        setBreathVisible(!m_breathVisible);
}

QString VitalTrendController::heartName() const
{
    return ReportTexts::HeartSeries;
}

QString VitalTrendController::breathName() const
{
    return ReportTexts::BreathSeries;
}

QStringList VitalTrendController::colors() const
{
    return ReportTexts::SeriesColors.mid(0, 2);
}

double VitalTrendController::axisMax() const
{
    // Hidden series do not count. With both hidden, or no data, max stays 0 and niceAxisMax
    // answers 5.
    double max = 0;
    auto scan = [&max](const QVariantList &values) {
        for (const QVariant &v : values)
            max = std::max(max, v.toDouble());
    };
    if (m_heartVisible)
        scan(m_heart);
    if (m_breathVisible)
        scan(m_breath);
    return niceAxisMax(max);
}

void VitalTrendController::clearChart()
{
    m_times.clear();
    m_heart.clear();
    m_breath.clear();
    emit chartChanged();
}

void VitalTrendController::openDialog(const QVariantMap &resident)
{
    // Comes before the new query, so a reply still under way from an earlier opening no longer
    // matches, even for the same resident.
    ++m_opening;
    const auto [begin, end] = defaultPeriod(m_clock());
    setBegin(begin);
    setEnd(end);
    const QString device = resident.value(QStringLiteral("deviceCode")).toString();
    // The device has to be stored before queryVitals below, which sends m_deviceCode.
    if (device != m_deviceCode) {
        m_deviceCode = device;
        emit deviceCodeChanged();
    }
    // Series hidden through the legend at an earlier opening come back: every opening starts anew.
    setHeartVisible(true);
    setBreathVisible(true);
    clearChart();
    // The result is not looked at: the dialog opens, with an empty chart, even when nothing could
    // be sent.
    queryVitals();
    setShowDialog(true);
}

bool VitalTrendController::queryVitals()
{
    if (!m_client || !m_notifier || m_begin.isEmpty() || m_end.isEmpty())
        return false;
    // An impossible period is refused here, before anything is sent.
    const QDateTime from = QDateTime::fromString(m_begin, DateTimeFormat);
    // Equal ends are accepted. A text that does not parse is not refused here but sent as it
    // stands.
    const QDateTime to = QDateTime::fromString(m_end, DateTimeFormat);
    if (from.isValid() && to.isValid() && to < from) {
        m_notifier->warning(ReportTexts::EndBeforeBegin);
        return false;
    }
    // Copied into both callbacks, which compare it with the counter's value at the time the answer
    // arrives.
    const quint64 opening = m_opening;
    ServiceFuture::settle(
        CustomerApi(m_client).getSleep04Data(m_deviceCode, m_begin, m_end), this,
        [this, opening](const Envelope &envelope) {
            if (opening != m_opening)
                return;
            // Data that is not an object turns into an empty one, which applySeries treats as a
            // reply without time points.
            const bool hadData = applySeries(envelope.data.toObject());
            if (!hadData && m_notifier)
                m_notifier->warning(ReportTexts::NoVitalData);
            // Emitted once the chart is up to date; a dropped reply does not emit it.
            emit replyApplied(hadData);
        },
        [this, opening](const ServiceFailure &failure) {
            // Logged ahead of the check, so failures from an earlier opening leave a trace too.
            qCInfo(lcSleepReport) << "vital signs could not be fetched";
            if (opening != m_opening || !m_notifier)
                return;
            // A failed transport the service client has told, and the chart keeps what it showed.
            // A refusal of the period itself is told here in the service's words, and the chart no
            // longer stands under a period it does not belong to.
            if (failure.kind() == ServiceFailure::EnvelopeFailure && !failure.envelope().codeIs(10000) &&
                !failure.envelope().codeIs(401)) {
                const QString message = failure.envelope().message;
                m_notifier->error(message.isEmpty() ? ReportTexts::QueryRefused : message);
                clearChart();
            }
        });
    // Says that the request went out, not that data came back.
    return true;
}

bool VitalTrendController::applySeries(const QJsonObject &series)
{
    const QJsonArray time = series.value(QStringLiteral("time")).toArray();
    // Without time points there is nothing to place values on, so any series sent along is
    // ignored.
    if (time.isEmpty()) {
        clearChart();
        return false;
    }
    m_times.clear();
    for (const QJsonValue &t : time)
        m_times.append(Customer::displayText(t));
    m_heart = numbers(series.value(QStringLiteral("xl")));
    m_breath = numbers(series.value(QStringLiteral("hx")));
    // Emitted after all three lists are replaced, so no handler sees new times beside old values.
    emit chartChanged();
    return true;
}

QString VitalTrendController::tooltipText(int index) const
{
    // The index comes from the pointer and may lie outside the time points; the text is then
    // empty.
    if (index < 0 || index >= m_times.size())
        return {};
    // A series may be shorter than the times: with three times and two values, index 2 shows "-".
    auto value = [index](const QVariantList &list) {
        return index < list.size() ? Customer::displayText(QJsonValue(list.at(index).toDouble()))
                                   : QStringLiteral("-");
    };
    QString text = m_times.at(index);
    if (m_heartVisible)
        text += QLatin1Char('\n') + ReportTexts::HeartSeries + QStringLiteral(": ") + value(m_heart);
    if (m_breathVisible)
        text += QLatin1Char('\n') + ReportTexts::BreathSeries + QStringLiteral(": ") + value(m_breath);
    return text;
}

ServiceClient *VitalTrendController::client() const
{
    return m_client;
}

void VitalTrendController::setClient(ServiceClient *client)
{
    if (client == m_client)
        return;
    m_client = client;
    emit inputsChanged();
}

Notifier *VitalTrendController::notifier() const
{
    return m_notifier;
}

void VitalTrendController::setNotifier(Notifier *notifier)
{
    if (notifier == m_notifier)
        return;
    m_notifier = notifier;
    emit inputsChanged();
}
