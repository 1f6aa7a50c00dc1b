// Precompiled for targets that use Qt: the standard set, then the Qt and
// coroutine headers most of the code includes.
#pragma once
#include "std.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QQmlEngine>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QCoroTask>
