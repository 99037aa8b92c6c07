// The user area's rules: the size menu, the menu search candidates and matches (under the model
// tester), and the profile editor's whole-record round trip against a real HTTP peer on loopback.

#include "appcontext.h"
#include "loadfixture.h"
#include "localstore.h"
#include "menusearch.h"
#include "notifier.h"
#include "profileeditor.h"
#include "serviceclient.h"
#include "servicepeer.h"
#include "sessionstore.h"
#include "storecontainer.h"
#include "systeminfostore.h"
#include "tagsviewroutesstore.h"
#include "themeconfigstore.h"
#include "userapi.h"
#include "userareacontroller.h"
#include "userinfostore.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Builds one entry in the shape the search tests hand to the routes store: the path at the top
// level, the title and the hidden flag nested under "meta". Routes are visible unless the third
// argument says otherwise.
QVariantMap route(const QString &path, const QString &title, bool hidden = false)
{
    return {{QStringLiteral("path"), path},
            {QStringLiteral("meta"),
             QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("hidden"), hidden}}}};
}

// The whole record of one account, used both as the service's answer and as the base of the body
// expected back. It mixes a number id, empty strings and a roles array, so a comparison with it
// also catches a field that was dropped or changed its JSON type. A field added here is at once
// demanded of the saved body too.
const QJsonObject Account{{"id", 7},
                          {"username", "nurse"},
                          {"nickname", "值班员"},
                          {"realname", "王芳"},
                          {"phone", "13800000000"},
                          {"email", ""},
                          {"sex", "woman"},
                          {"password", ""},
                          {"birthday", "1990-05-01"},
                          {"remark", ""},
                          {"deptId", 3},
                          {"roles", QJsonArray{"ROLE_NURSE"}}};

} // namespace

namespace {
/// The service of one account: it sends the record and takes it back.
void serveAccount(ServicePeer &peer)
{
    // Answers by method alone, whatever the path, and keeps no state: a PUT is acknowledged but
    // not stored, so a later GET brings the original record again.
    peer.handler = [](const PeerRequest &request) -> PeerReply {
        return PeerReply(request.method == "GET" ? ServicePeer::ok(Account) : ServicePeer::ok());
    };
}
} // namespace

// Each test that needs a service makes its own peer, then its load, then the object under test.
// Locals are destroyed in reverse order, so the editor or search goes first and the peer outlives
// the load that talks to it. No data passes from one test to the next.
class TestUserArea : public QObject
{
    Q_OBJECT

  private slots:
    void searchMatches_data();
    void searchMatches();
    void searchCandidatesTakenOnce();
    void profileRoundTripKeepsEveryField();
    void profileNeedsAUserName();
    void failedLoadKeepsTheEditorClosed();
    void failedSaveKeepsTheInput();
    void phoneAndEmailHaveTheirForm_data();
    void phoneAndEmailHaveTheirForm();
    void doublePressSavesOnce();
    void accountIdCannotLeaveItsPath();
    void sizeChoiceIsSavedAndReloads();
    void displayNameFallsBack();
};

// Each row pairs a query with the paths expected in model order; the comparison fails on a wrong
// order as well as on a wrong set.
void TestUserArea::searchMatches_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("empty offers every visible route")
        << "" << QStringList{"/home", "/system/device", "/bus/customer"};
    QTest::newRow("path, any case") << "HOME" << QStringList{"/home"};
    QTest::newRow("title") << "设备" << QStringList{"/system/device"};
    QTest::newRow("hidden never offered") << "secret" << QStringList{};
    // Only paths can match here, as the titles are Chinese: "/system/device" and "/bus/customer"
    // contain an "s", "/home" does not. "/secret" does too, but it is hidden.
    QTest::newRow("shared part") << "s" << QStringList{"/system/device", "/bus/customer"};
}

void TestUserArea::searchMatches()
{
    QFETCH(QString, query);
    QFETCH(QStringList, paths);
    ServicePeer peer;
    LoadFixture load(peer.base());
    // The routes must be in the store before openSearch(), which takes the candidates from it.
    load.context()->stores()->tagsViewRoutes()->setTagsViewRoutes(
        {route(QStringLiteral("/home"), QStringLiteral("首页")),
         route(QStringLiteral("/system/device"), QStringLiteral("设备管理")),
         route(QStringLiteral("/secret"), QStringLiteral("隐藏页"), true),
         route(QStringLiteral("/bus/customer"), QStringLiteral("客户管理"))});
    MenuSearch search(load.inputsFor<MenuSearch>());
    // Every change the search makes to its rows keeps the model's contract, or the test stops here.
    QAbstractItemModelTester tester(&search, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Opening clears the query, so it has to come before setQuery(); the other way round the
    // search text would be lost.
    search.openSearch();
    search.setQuery(query);
    QStringList shown;
    // Rows are read through the model's own interface, as a view would, so the role and the row
    // count are tested along with the matching.
    for (int row = 0; row < search.rowCount(); ++row)
        shown << search.data(search.index(row), MenuSearch::PathRole).toString();
    QCOMPARE(shown, paths);
}

// The first opening fixes the candidates: routes that reach the store later do not show up in the
// same search object, while the query starts afresh at each opening.
void TestUserArea::searchCandidatesTakenOnce()
{
    ServicePeer peer;
    LoadFixture load(peer.base());
    auto *store = load.context()->stores()->tagsViewRoutes();
    store->setTagsViewRoutes({route(QStringLiteral("/home"), QStringLiteral("首页"))});
    MenuSearch search(load.inputsFor<MenuSearch>());
    // Every change the search makes to its rows keeps the model's contract, or the test stops here.
    QAbstractItemModelTester tester(&search, QAbstractItemModelTester::FailureReportingMode::Fatal);
    search.openSearch();
    // Leaves a query behind, so that the second opening has something to clear.
    search.setQuery(QStringLiteral("home"));
    store->setTagsViewRoutes({route(QStringLiteral("/home"), QStringLiteral("首页")),
                              route(QStringLiteral("/x"), QStringLiteral("x"))});
    // A second opening starts empty with the same candidates.
    search.openSearch();
    QCOMPARE(search.query(), QString());
    // With an empty query every candidate is listed, so one row means the first list was kept; a
    // second reading of the store would give two.
    QCOMPARE(search.rowCount(), 1);
}

// Loads the account, edits two fields and compares the whole PUT body, so fields the test did not
// touch are checked as strictly as the edited ones.
void TestUserArea::profileRoundTripKeepsEveryField()
{
    ServicePeer peer;
    serveAccount(peer);
    LoadFixture load(peer.base());
    // openForSignedInUser() takes no id, so the session has to name the user first; the 7 stored
    // here comes back at the end of the requested path.
    load.session()->set(QStringLiteral("userInfo"), QJsonObject{{"userId", 7}});
    ProfileEditor editor(load.inputsFor<ProfileEditor>());
    QSignalSpy loaded(&editor, &ProfileEditor::loaded);
    QSignalSpy saved(&editor, &ProfileEditor::saved);
    QSignalSpy toasts(load.context()->notifier(), &Notifier::toastRequested);
    editor.openForSignedInUser();
    // The answer travels over a real connection and needs the event loop, hence the waiting form
    // of the comparison. Fields are edited only after it, on top of the loaded record.
    QTRY_COMPARE(loaded.size(), 1);
    QCOMPARE(peer.requests.first().path, QStringLiteral("/rest/system/user/7"));

    editor.setField(QStringLiteral("nickname"), QStringLiteral("夜班"));
    // Longer than the remark may be: 200 characters go in and the body is expected to carry the
    // first 150.
    editor.setField(QStringLiteral("remark"), QString(200, QLatin1Char('x')));
    QVERIFY(editor.save());
    QTRY_COMPARE(saved.size(), 1);
    // Request 0 was the GET that loaded the record, so the save is request 1.
    const PeerRequest &put = peer.requests.at(1);
    QCOMPARE(put.method, QByteArray("PUT"));
    QCOMPARE(put.path, QStringLiteral("/rest/system/user"));
    // Starting from the loaded record and replacing just the two edited fields makes id, deptId,
    // roles and the rest count as "must return unchanged".
    QJsonObject expected = Account;
    expected.insert(QStringLiteral("nickname"), QStringLiteral("夜班"));
    expected.insert(QStringLiteral("remark"), QString(150, QLatin1Char('x')));
    QCOMPARE(QJsonDocument::fromJson(put.body).object(), expected);
    QCOMPARE(toasts.last().at(1).toString(), QStringLiteral("保存成功"));
}

void TestUserArea::profileNeedsAUserName()
{
    ServicePeer peer;
    QJsonObject nameless = Account;
    nameless.insert(QStringLiteral("username"), QString());
    // The nameless record comes from the service, so the empty name is already there when the
    // editor opens and no edit is needed.
    peer.answerJson(ServicePeer::ok(nameless));
    LoadFixture load(peer.base());
    ProfileEditor editor(load.inputsFor<ProfileEditor>());
    QSignalSpy loaded(&editor, &ProfileEditor::loaded);
    editor.open(7);
    QTRY_COMPARE(loaded.size(), 1);
    // The refusal is immediate: save() returns false and sets the error text. Nothing in flight
    // and a request count still at 1, the load itself, show that no PUT was started.
    QVERIFY(!editor.save());
    QCOMPARE(editor.usernameError(), QStringLiteral("请输入用户名"));
    QCOMPARE(load.context()->client()->inFlight(), 0);
    QCOMPARE(peer.requests.size(), 1);
}

void TestUserArea::failedLoadKeepsTheEditorClosed()
{
    ServicePeer peer;
    peer.answerJson({{QStringLiteral("message"), QStringLiteral("不存在")}}, 500);
    LoadFixture load(peer.base());
    ProfileEditor editor(load.inputsFor<ProfileEditor>());
    QSignalSpy loaded(&editor, &ProfileEditor::loaded);
    editor.open(7);
    // A failed load gives no loaded signal to wait for, so the end of the attempt is read from
    // busy() instead, and the signal count is checked after that.
    QTRY_VERIFY(!editor.busy());
    QCOMPARE(loaded.size(), 0);
}

void TestUserArea::failedSaveKeepsTheInput()
{
    ServicePeer peer;
    // Loading works and anything else fails with status 500, so the editor opens normally and the
    // failure hits the save alone.
    peer.handler = [](const PeerRequest &request) -> PeerReply {
        if (request.method == "GET")
            return PeerReply(ServicePeer::ok(Account));
        else
            return PeerReply({{QStringLiteral("message"), QStringLiteral("保存失败")}}, 500);
    };
    LoadFixture load(peer.base());
    ProfileEditor editor(load.inputsFor<ProfileEditor>());
    QSignalSpy loaded(&editor, &ProfileEditor::loaded);
    QSignalSpy saved(&editor, &ProfileEditor::saved);
    editor.open(7);
    QTRY_COMPARE(loaded.size(), 1);
    // Three digits pass the phone check, whereas the "12" of the form test is refused as too
    // short. The save therefore gets as far as the service and fails there, not in the editor.
    editor.setField(QStringLiteral("phone"), QStringLiteral("123"));
    QVERIFY(editor.save());
    QTRY_VERIFY(!editor.busy());
    QCOMPARE(saved.size(), 0);
    // The form still holds the typed "123" and not the loaded "13800000000": a failed save neither
    // resets nor reloads it.
    QCOMPARE(editor.form().value(QStringLiteral("phone")).toString(), QStringLiteral("123"));
}

// An empty error column means the field is accepted. Each bad row spoils one field only, so the
// other error must stay empty and a message cannot land on the wrong field.
void TestUserArea::phoneAndEmailHaveTheirForm_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("phoneError");
    QTest::addColumn<QString>("emailError");
    const QString badPhone = QStringLiteral("请输入正确的手机号");
    const QString badEmail = QStringLiteral("请输入正确的邮箱地址");
    // Both fields are optional: empty passes, and the form is checked only once something is
    // typed.
    QTest::newRow("both empty") << ""
                                << ""
                                << ""
                                << "";
    QTest::newRow("usual forms") << "138 0013 8000"
                                 << "nurse@care.example.cn"
                                 << ""
                                 << "";
    QTest::newRow("international with dashes") << "+86-10-8888-6666"
                                               << ""
                                               << ""
                                               << "";
    QTest::newRow("letters in the phone") << "abc-not-a-phone"
                                          << "" << badPhone << "";
    QTest::newRow("too short") << "12"
                               << "" << badPhone << "";
    QTest::newRow("no domain") << ""
                               << "nurse@care"
                               << "" << badEmail;
    QTest::newRow("no name") << ""
                             << "@care.cn"
                             << "" << badEmail;
    QTest::newRow("two at signs") << ""
                                  << "a@b@care.cn"
                                  << "" << badEmail;
}

// Nothing is sent while a field holds something that cannot be a phone number or an address.
void TestUserArea::phoneAndEmailHaveTheirForm()
{
    QFETCH(QString, phone);
    QFETCH(QString, email);
    QFETCH(QString, phoneError);
    QFETCH(QString, emailError);
    ServicePeer peer;
    serveAccount(peer);
    LoadFixture load(peer.base());
    ProfileEditor editor(load.inputsFor<ProfileEditor>());
    QSignalSpy loaded(&editor, &ProfileEditor::loaded);
    editor.open(7);
    QTRY_COMPARE(loaded.size(), 1);
    editor.setField(QStringLiteral("phone"), phone);
    editor.setField(QStringLiteral("email"), email);
    // A row is valid when it expects no error at all. For phone "12" the phone error is set, so
    // save() must return false and the peer must still have seen only the GET.
    const bool valid = phoneError.isEmpty() && emailError.isEmpty();
    QCOMPARE(editor.save(), valid);
    QCOMPARE(editor.phoneError(), phoneError);
    QCOMPARE(editor.emailError(), emailError);
    // A refusal sends nothing, so the count can be checked at once; an accepted save reaches the
    // peer later and has to be waited for.
    if (!valid)
        QCOMPARE(peer.requests.size(), 1);
    else
        QTRY_COMPARE(peer.requests.size(), 2);
}

// A second press while the first save is out, or after it was taken, sends nothing.
void TestUserArea::doublePressSavesOnce()
{
    ServicePeer peer;
    serveAccount(peer);
    LoadFixture load(peer.base());
    ProfileEditor editor(load.inputsFor<ProfileEditor>());
    QSignalSpy loaded(&editor, &ProfileEditor::loaded);
    QSignalSpy saved(&editor, &ProfileEditor::saved);
    editor.open(7);
    QTRY_COMPARE(loaded.size(), 1);
    QVERIFY(editor.save());
    QVERIFY(editor.busy());
    // Refused because the first save is still out; busy() was already true when save() returned,
    // with no event loop turn in between.
    QVERIFY(!editor.save());
    QTRY_COMPARE(saved.size(), 1);
    // Here the first save has succeeded, so it is not a pending request that blocks this press: a
    // saved editor stays shut until it is opened again.
    QVERIFY(!editor.save());
    // Gives a wrongly sent request a chance to show up before counting. Two is right: one GET and
    // one PUT.
    QCoreApplication::processEvents();
    QCOMPARE(peer.requests.size(), 2);
    // The next opening may save again.
    editor.open(7);
    QTRY_COMPARE(loaded.size(), 2);
    QVERIFY(editor.save());
    QTRY_COMPARE(saved.size(), 2);
}

void TestUserArea::accountIdCannotLeaveItsPath()
{
    QCOMPARE(UserApi::accountPath(QStringLiteral("7")), QStringLiteral("/rest/system/user/7"));
    // The id is percent-encoded into a single path segment: "/" becomes %2F, "?" becomes %3F and
    // "=" becomes %3D, while the dots stay. The id can thus neither add a path level nor start a
    // query.
    QCOMPARE(UserApi::accountPath(QStringLiteral("../logout?x=1")),
             QStringLiteral("/rest/system/user/..%2Flogout%3Fx%3D1"));
}

void TestUserArea::sizeChoiceIsSavedAndReloads()
{
    ServicePeer peer;
    LoadFixture load(peer.base());
    // Writes the saved theme straight into the local store, under its prefix and before the
    // controller is completed, so the starting size comes from storage and not from a choice made
    // here.
    load.local()->rawSet(QLatin1String(LocalStore::Prefix) + QLatin1String("themeConfig"),
                         QStringLiteral(R"({"globalComponentSize":"small"})"));
    UserAreaController area(load.inputsFor<UserAreaController>());
    area.componentComplete();
    QCOMPARE(area.disabledSize(), QStringLiteral("small"));
    QSignalSpy reload(&area, &UserAreaController::reloadRequested);
    area.chooseSize(QStringLiteral("large"));
    QCOMPARE(reload.size(), 1);
    QCOMPARE(area.disabledSize(), QStringLiteral("large"));
    // Reads the size back from the local store rather than from the controller, since a reloaded
    // interface has only the store to go by.
    QCOMPARE(ThemeConfigStore::componentSizeFor(load.local(), {}), QStringLiteral("large"));
    // A size that is not on offer is ignored: the reload count stays at 1.
    area.chooseSize(QStringLiteral("huge"));
    QCOMPARE(reload.size(), 1);
}

void TestUserArea::displayNameFallsBack()
{
    ServicePeer peer;
    LoadFixture load(peer.base());
    UserAreaController area(load.inputsFor<UserAreaController>());
    area.componentComplete();
    QCOMPARE(area.displayName(), QStringLiteral("..."));
    load.context()->stores()->userInfo()->setUserInfo(
        {{QStringLiteral("username"), QStringLiteral("值班员")}});
    QCOMPARE(area.displayName(), QStringLiteral("值班员"));

    // A view reads the name before its stores are set (bindings run in no fixed order): it is told
    // when the stores come, and when the user's record changes.
    UserAreaController late;
    QSignalSpy changed(&late, &UserAreaController::displayNameChanged);
    QCOMPARE(late.displayName(), QStringLiteral("..."));
    // The user's record is already in the store, so setting the stores alone must announce the
    // name; without that signal a binding would go on showing "...".
    late.setStores(load.stores());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(late.displayName(), QStringLiteral("值班员"));
    load.context()->stores()->userInfo()->setUserInfo({{QStringLiteral("username"), QStringLiteral("夜班")}});
    QCOMPARE(changed.size(), 2);
    QCOMPARE(late.displayName(), QStringLiteral("夜班"));
}

QTEST_MAIN(TestUserArea)
#include "tst_userarea.moc"
