/*
 * Handles sign-in, sign-out, password changes and the management of accounts, all on m_accounts.
 * handle() has already enforced the route's access level, so handlers behind a sign-in dereference
 * call.account directly, while login and updatePassword are open routes and must not. Insert,
 * update and delete share one pattern: check everything, take a snapshot of the accounts, change
 * them, commit, and put the snapshot back if the write fails.
 */
#include "paging.h"
#include "service.h"
#include "servicecommon.h"

namespace sim {

Reply Service::login(const Call &call)
{
    auto form = formBody(call.request);
    if (auto *reply = std::get_if<Reply>(&form))
        return *reply;
    const FormFields &fields = std::get<FormFields>(form);
    // The name is trimmed but the password is not, so spaces around a password count. A name made
    // of spaces alone is refused as missing.
    const QString username = fields.value(QStringLiteral("username")).trimmed();
    const QString password = fields.value(QStringLiteral("password"));
    if (username.isEmpty() || password.isEmpty())
        return Reply::badRequest(QStringLiteral("请输入用户名和密码"));
    const auto token = m_accounts.signIn(username, password);
    if (!token)
        return Reply::badRequest(QStringLiteral("用户名或密码错误"));
    // The token is the reply's data; the client sends it back in the lh-token header, where
    // handle() looks for it.
    return Reply::ok(*token, QStringLiteral("登录成功"));
}

// Ends the session of the token in this request, which handle() has just found valid. No commit()
// is made here.
Reply Service::logout(const Call &call)
{
    m_accounts.signOut(QString::fromLatin1(call.request.header(TokenHeader)));
    return Reply::ok(QJsonValue::Null, QStringLiteral("退出成功"));
}

Reply Service::me(const Call &call)
{
    return Reply::ok(m_accounts.me(*call.account));
}

Reply Service::updatePassword(const Call &call)
{
    auto form = formBody(call.request);
    if (auto *reply = std::get_if<Reply>(&form))
        return *reply;
    const FormFields &fields = std::get<FormFields>(form);

    std::optional<AccountId> target;
    if (fields.contains(QStringLiteral("uid"))) {
        const auto uid = ResidentStore::idOf(fields.value(QStringLiteral("uid")));
        if (uid && m_accounts.find(*uid))
            target = uid;
    } else {
        target = m_accounts.sessionAccount(QString::fromLatin1(call.request.header(TokenHeader)));
    }
    if (!target) {
        return Reply::failure(QLatin1String(Code::PasswordChangeRefused),
                              QStringLiteral("用户不存在或登录已失效，请重新登录"), 400);
    }

    // The new password arrives as Base64 text of an RSA ciphertext. It is checked in stages
    // (present, decodable, right length, decryptable), and the account is not touched until all of
    // them pass.
    const QString encoded = fields.value(QStringLiteral("password")).trimmed();
    if (encoded.isEmpty())
        return Reply::badRequest(QStringLiteral("缺少必填字段 password（新密码）"));
    // Strict decoding: without the abort option Qt skips characters outside the alphabet, and
    // damaged text could pass as other bytes.
    const auto cipher =
        QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Exactly one RSA block is accepted. With a 2048-bit key that is 256 bytes, or 344 Base64
    // characters.
    if (!cipher || cipher.decoded.size() != m_rsa->blockSize())
        return Reply::badRequest(
            QStringLiteral("新密码必须是 %1 字节 RSA 密文的 Base64 文本").arg(m_rsa->blockSize()));
    const auto plain = m_rsa->decrypt(cipher.decoded);
    // fromUtf8() puts replacement characters where bytes are malformed, so without the UTF-8 check
    // a password other than the one sent would be stored.
    if (!plain || plain->isEmpty() || !isValidUtf8(*plain))
        return Reply::badRequest(QStringLiteral("新密码无法解密，请确认使用了正确的公钥"));

    m_accounts.setPassword(*target, QString::fromUtf8(*plain));
    commit();
    return Reply::ok(QJsonValue::Null, QStringLiteral("密码修改成功"));
}

Reply Service::userPage(const Call &call)
{
    const auto page = PageRequest::fromQuery(call.request.query);
    if (const auto *error = std::get_if<QString>(&page))
        return Reply::badRequest(*error);
    const PageRequest &p = std::get<PageRequest>(page);
    // The search returns the ids of all matches; the page is cut out below, so the total can be
    // reported in full.
    const QList<AccountId> ids =
        m_accounts.search(queryValue(call.request.query, QStringLiteral("username")),
                          queryValue(call.request.query, QStringLiteral("nickname")));
    QJsonArray records;
    // With 23 matches, an offset of 20 and a page size of 10 this gives three records, indexes 20
    // to 22. An offset past the end gives an empty page, not an error.
    for (qsizetype i = p.offset(); i < ids.size() && records.size() < p.pageSize; ++i)
        records.append(m_accounts.publicRecord(ids.at(i)));
    return Reply::ok(pageResult(records, ids.size(), p));
}

// An unknown id is reported before the permission check. Users who are not administrators get
// their own record and are refused the others. The route's single "{}" guarantees that args has a
// first element.
Reply Service::userGet(const Call &call)
{
    const auto id = ResidentStore::idOf(call.args.constFirst());
    if (!id || !m_accounts.find(*id))
        return Reply::notFound(QStringLiteral("用户不存在：%1").arg(call.args.constFirst()));
    if (*id != *call.account && !m_accounts.isAdmin(*call.account))
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("只能查看自己的账号"));
    return Reply::ok(m_accounts.publicRecord(*id));
}

Reply Service::userInsert(const Call &call)
{
    auto body = jsonObjectBody(call.request.body);
    if (auto *reply = std::get_if<Reply>(&body))
        return *reply;
    const QJsonObject &record = std::get<QJsonObject>(body);
    // The store assigns the id. An absent, null or empty id passes, so a client may send its blank
    // form unchanged.
    if (!isBlank(record.value(QLatin1String("id"))))
        return Reply::badRequest(QStringLiteral("新增用户时 id 必须为空"));
    if (auto error = m_accounts.validate(record, std::nullopt))
        return Reply::badRequest(*error);
    // Must be taken before insert(), since it is what a failed write is rolled back to. The reply
    // can then truthfully say that nothing was changed.
    const QJsonObject before = m_accounts.toJson();
    const AccountId id = m_accounts.insert(record);
    if (!commit()) {
        m_accounts.fromJson(before);
        return Reply::failure(QLatin1String(Code::StorageFailed),
                              QStringLiteral("数据保存失败，未做任何修改"));
    }
    return Reply::ok(m_accounts.publicRecord(id), QStringLiteral("保存成功"));
}

// Any signed-in account may call this, so the handler itself limits the change to the caller's own
// account unless the caller is an administrator.
Reply Service::userUpdate(const Call &call)
{
    auto body = jsonObjectBody(call.request.body);
    if (auto *reply = std::get_if<Reply>(&body))
        return *reply;
    const QJsonObject &record = std::get<QJsonObject>(body);
    if (isBlank(record.value(QLatin1String("id"))))
        return Reply::badRequest(QStringLiteral("缺少必填字段 id"));
    const auto id = ResidentStore::idOf(record.value(QLatin1String("id")));
    if (!id || !m_accounts.find(*id))
        return Reply::notFound(
            QStringLiteral("用户不存在：%1").arg(record.value(QLatin1String("id")).toVariant().toString()));
    // Passes the id of the account being changed, where userInsert passes none.
    if (auto error = m_accounts.validate(record, id))
        return Reply::badRequest(*error);
    const bool admin = m_accounts.isAdmin(*call.account);
    if (*id != *call.account && !admin)
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("只能修改自己的账号"));
    // Holds for administrators too. A missing username reads as empty text and so differs from the
    // stored one: an update of a built-in account has to repeat its current name.
    if ((*id == AdminId || *id == OperatorId) &&
        record.value(QLatin1String("username")).toString() !=
            m_accounts.find(*id)->value(QLatin1String("username")).toString())
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("内置账号的用户名不能修改"));
    // Works on a copy because the parsed record is const here. Dropping the two keys keeps a user
    // from raising their own rights.
    QJsonObject changed = record;
    if (!admin) { // roles and permissions stay as they are
        changed.remove(QStringLiteral("roles"));
        changed.remove(QStringLiteral("permissions"));
    }
    const QJsonObject before = m_accounts.toJson();
    m_accounts.update(*id, changed);
    if (!commit()) {
        m_accounts.fromJson(before);
        return Reply::failure(QLatin1String(Code::StorageFailed),
                              QStringLiteral("数据保存失败，未做任何修改"));
    }
    return Reply::ok(m_accounts.publicRecord(*id), QStringLiteral("保存成功"));
}

Reply Service::userDelete(const Call &call)
{
    const auto id = ResidentStore::idOf(call.args.constFirst());
    if (!id || !m_accounts.find(*id))
        return Reply::notFound(QStringLiteral("用户不存在：%1").arg(call.args.constFirst()));
    // Tested before the built-in rule, so account 1 deleting itself is told it is the signed-in
    // user, while account 1 deleting account 2 is told that account is built in.
    if (*id == *call.account)
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("不能删除当前登录的用户"));
    if (*id == AdminId || *id == OperatorId)
        return Reply::failure(QLatin1String(Code::Forbidden), QStringLiteral("内置账号不能删除"));
    const QJsonObject before = m_accounts.toJson();
    m_accounts.remove(*id);
    if (!commit()) {
        m_accounts.fromJson(before);
        return Reply::failure(QLatin1String(Code::StorageFailed),
                              QStringLiteral("数据保存失败，未做任何修改"));
    }
    return Reply::ok(QJsonValue::Null, QStringLiteral("删除成功"));
}

} // namespace sim
