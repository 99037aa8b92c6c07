/*
 * Drives ServiceFuture with promises that each test starts and ends by hand, to pin down which
 * handler runs and with what. A handler or step is attached while the promise is still open, the
 * promise is then ended, and the counters captured by reference are checked straight away. No
 * event loop is spun in between, so the continuations have to run on this thread before finish()
 * returns. An owner object guards each attachment, and destroying it before the promise ends must
 * keep the attached code from running.
 */
#include "envelope.h"
#include "servicefuture.h"

#include <QPromise>
#include <QTest>
#include <memory>
#include <stdexcept>

// How a request may end, as the continuation sees it.
enum class Ending
{
    Value,
    ServiceFailureThrown,
    OtherExceptionThrown,
    CanceledWithoutFailure,
};
Q_DECLARE_METATYPE(Ending)

namespace {
// Ends a started promise in the chosen way. Each branch only records an outcome; the shared
// finish() at the bottom is what releases the attached continuations, so it must follow in every
// case.
void end(QPromise<int> &promise, Ending ending)
{
    switch (ending) {
    case Ending::Value:
        promise.addResult(7);
        break;
    case Ending::ServiceFailureThrown:
        promise.setException(ServiceFailure::transport(QStringLiteral("Network Error")));
        break;
    case Ending::OtherExceptionThrown:
        // The exception is wrapped in an exception_ptr because std::runtime_error is not a
        // QException, which is the only other kind setException accepts.
        promise.setException(std::make_exception_ptr(std::runtime_error("disk on fire")));
        break;
    case Ending::CanceledWithoutFailure:
        // Cancels the shared state without storing an exception, so the continuation finds neither
        // a result nor something to rethrow.
        promise.future().cancel();
        break;
    }
    promise.finish();
}
} // namespace

class TestServiceFuture : public QObject
{
    Q_OBJECT
  private slots:
    void settleReachesOneHandler_data();
    void settleReachesOneHandler();
    void nothingRunsOnceTheOwnerIsGone();
    void handlersMayIgnoreTheirArgument();
    void thenSkipsTheStepOnceTheOwnerIsGone();
    void thenPassesFailuresOn();
};

void TestServiceFuture::settleReachesOneHandler_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("failureText");
    QTest::addColumn<bool>("canceled");
    QTest::newRow("value") << Ending::Value << true << QString() << false;
    QTest::newRow("service failure kept as it is")
        << Ending::ServiceFailureThrown << false << QStringLiteral("Network Error") << false;
    QTest::newRow("any other exception becomes a service failure")
        << Ending::OtherExceptionThrown << false << QStringLiteral("disk on fire") << false;
    // The only row that expects isCanceled(): with no exception to carry over, settle has to
    // supply a failure whose text is "canceled".
    QTest::newRow("canceled without a failure")
        << Ending::CanceledWithoutFailure << false << QStringLiteral("canceled") << true;
}

void TestServiceFuture::settleReachesOneHandler()
{
    QFETCH(Ending, ending);
    QFETCH(bool, succeeds);
    QFETCH(QString, failureText);
    QFETCH(bool, canceled);

    QObject owner;
    QPromise<int> promise;
    promise.start();
    int results = 0;
    int value = 0;
    std::optional<ServiceFailure> failure;
    ServiceFuture::settle(
        promise.future(), &owner,
        [&](int v) {
            ++results;
            value = v;
        },
        [&](const ServiceFailure &f) { failure = f; });
    // Attaching alone must not run the success handler while the promise is still open.
    QCOMPARE(results, 0);
    end(promise, ending);

    QCOMPARE(results, succeeds ? 1 : 0);
    // Exactly one side may fire: a value gives one result and no failure, any other ending gives
    // zero results and a failure. QCOMPARE leaves the test on a mismatch, so the dereference below
    // never meets an empty optional.
    QCOMPARE(failure.has_value(), !succeeds);
    if (succeeds) {
        QCOMPARE(value, 7);
    } else {
        QCOMPARE(failure->transportText(), failureText);
        QCOMPARE(failure->isCanceled(), canceled);
    }
}

void TestServiceFuture::nothingRunsOnceTheOwnerIsGone()
{
    for (const Ending ending : {Ending::Value, Ending::ServiceFailureThrown, Ending::OtherExceptionThrown}) {
        auto owner = std::make_unique<QObject>();
        QPromise<int> promise;
        promise.start();
        int calls = 0;
        // Both handlers raise the same counter, so a call to either one breaks the zero expected
        // below.
        ServiceFuture::settle(
            promise.future(), owner.get(), [&] { ++calls; }, [&] { ++calls; });
        owner.reset();
        end(promise, ending);
        QCOMPARE(calls, 0);
    }
}

void TestServiceFuture::handlersMayIgnoreTheirArgument()
{
    QObject owner;
    QPromise<void> promise;
    promise.start();
    int results = 0;
    ServiceFuture::settle(promise.future(), &owner, [&] { ++results; });
    promise.finish();
    QCOMPARE(results, 1);

    QPromise<QString> failing;
    failing.start();
    int failures = 0;
    // The count is still 1 from the first half, so finding it unchanged afterwards shows that the
    // success handler stayed out of the failure.
    ServiceFuture::settle(
        failing.future(), &owner, [&](const QString &) { ++results; }, [&] { ++failures; });
    failing.setException(ServiceFailure::canceled());
    failing.finish();
    QCOMPARE(results, 1);
    QCOMPARE(failures, 1);
}

void TestServiceFuture::thenSkipsTheStepOnceTheOwnerIsGone()
{
    auto owner = std::make_unique<QObject>();
    QPromise<int> promise;
    promise.start();
    int steps = 0;
    QFuture<int> chained = ServiceFuture::then(promise.future(), owner.get(), [&](int v) {
        ++steps;
        return v * 2;
    });
    owner.reset();
    promise.addResult(4);
    promise.finish();

    QCOMPARE(steps, 0);
    try {
        // Waiting rethrows the exception stored in the chained future. A chain that ended normally
        // would reach QFAIL instead of hanging or passing unnoticed.
        chained.waitForFinished();
        QFAIL("a step skipped for a gone owner must fail the chain");
    } catch (const ServiceFailure &failure) {
        QVERIFY(failure.isCanceled());
    }

    QObject living;
    QPromise<int> second;
    second.start();
    QFuture<int> doubled = ServiceFuture::then(second.future(), &living, [](int v) { return v * 2; });
    second.addResult(4);
    second.finish();
    // The same step with a living owner does run: 4 goes in and 8 comes out.
    QCOMPARE(doubled.result(), 8);
}

void TestServiceFuture::thenPassesFailuresOn()
{
    QObject owner;
    QPromise<int> promise;
    promise.start();
    int steps = 0;
    QFuture<int> chained = ServiceFuture::then(promise.future(), &owner, [&](int v) {
        ++steps;
        return v;
    });
    std::optional<ServiceFailure> failure;
    // Settling the chained future, not the original one, shows that the failure crosses the
    // skipped step with its text unchanged.
    ServiceFuture::settle(
        chained, &owner, [] {}, [&](const ServiceFailure &f) { failure = f; });
    promise.setException(ServiceFailure::transport(QStringLiteral("timeout of 60000ms exceeded")));
    promise.finish();

    QCOMPARE(steps, 0);
    QVERIFY(failure);
    QCOMPARE(failure->transportText(), QStringLiteral("timeout of 60000ms exceeded"));
}

QTEST_GUILESS_MAIN(TestServiceFuture)
#include "tst_servicefuture.moc"
