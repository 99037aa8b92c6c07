/*
 * Lets a QML engine read from an in-memory resource table through Qt's ordinary network classes.
 * The factory hands the engine its managers, and a manager picks the reply for each request in
 * createRequest(). Factory and manager keep only a reference to the table, so it must outlive them
 * both.
 */
#pragma once

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlNetworkAccessManagerFactory>

class ResourceTable;

/// @brief A finished reply carrying one resource of the table.
class ResourceReply : public QNetworkReply
{
    Q_OBJECT
  public:
    ResourceReply(const ResourceTable &table, const QNetworkRequest &request, QObject *parent);

    void abort() override {}
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }

  protected:
    qint64 readData(char *data, qint64 maxSize) override;

  private:
    QByteArray m_data;
    // A sequential device keeps no read position, so the reply itself has to remember how far
    // m_data has been read.
    qint64 m_offset = 0;
};

/**
 * @brief Serves the `app:` scheme from the resource table and everything else through the network.
 */
class AppNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
  public:
    static constexpr auto Scheme = "app";
    AppNetworkAccessManager(const ResourceTable &table, QObject *parent = nullptr);

  protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override;

  private:
    const ResourceTable &m_table;
};

class AppNetworkAccessManagerFactory : public QQmlNetworkAccessManagerFactory
{
  public:
    explicit AppNetworkAccessManagerFactory(const ResourceTable &table) : m_table(table) {}
    // QML may call this from its worker threads as well, so it changes no member.
    QNetworkAccessManager *create(QObject *parent) override
    {
        return new AppNetworkAccessManager(m_table, parent);
    }

  private:
    const ResourceTable &m_table;
};
