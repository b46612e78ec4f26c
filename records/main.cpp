// SPDX-License-Identifier: GPL-3.0-or-later
// vortigo-records: the server of the world-wide record table that the
// game's "Registra record in Internet" link opens.
#include "record_store.h"
#include "records_server.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

using vortigo::records::DatabaseTarget;
using vortigo::records::RecordsServer;
using vortigo::records::RecordStore;
using vortigo::records::ServerOptions;

constexpr const char* kHelp =
    "Uso: vortigo-records [opzioni]\n"
    "\n"
    "Server della tabella mondiale dei record di Vortigo. Il gioco apre\n"
    "/vortigo.asp con il risultato; / mostra le tabelle (/?lingua=1, 2 o 3).\n"
    "\n"
    "Opzioni:\n"
    "  --address INDIRIZZO   indirizzo su cui ascoltare (predefinito 127.0.0.1;\n"
    "                        0.0.0.0 per tutte le interfacce IPv4, :: per IPv6)\n"
    "  --port PORTA          porta TCP (predefinita 8080; 0 ne sceglie una libera)\n"
    "  --database DOVE       file SQLite (predefinito vortigo-records.sqlite)\n"
    "                        oppure postgresql://utente:password@host:porta/database\n"
    "                        (?host=/cartella/socket per un socket locale)\n"
    "  --rate-limit N        richieste al minuto per indirizzo del client\n"
    "                        (predefinito 60; 0 senza limite)\n"
    "  --threads N           richieste servite insieme (predefinito 8)\n"
    "  --help                mostra questo aiuto\n"
    "\n"
    "Si ferma in modo pulito con SIGTERM o SIGINT. Una riga di log per\n"
    "richiesta su standard error, senza la query (che porta l'e-mail).\n";

bool readNumber(const char* text, int low, int high, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || *end || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "vortigo-records: %s\nProva: vortigo-records --help\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    ServerOptions options;
    QString database = QStringLiteral("vortigo-records.sqlite");
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        const std::size_t equals = arg.find('=');
        const bool hasInlineValue = arg.starts_with("--") && equals != std::string::npos;
        if (hasInlineValue) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        const bool takesValue = arg == "--address" || arg == "--port" || arg == "--database" ||
                                arg == "--rate-limit" || arg == "--threads";
        if (!takesValue)
            return usageError("opzione sconosciuta: " + arg);
        if (!hasInlineValue) {
            if (i + 1 >= argc)
                return usageError("manca il valore di " + arg);
            value = argv[++i];
        }
        if (arg == "--address") {
            options.address = value;
        } else if (arg == "--port") {
            if (!readNumber(value.c_str(), 0, 65535, options.port))
                return usageError("porta non valida: " + value);
        } else if (arg == "--database") {
            database = QString::fromLocal8Bit(value.c_str());
        } else if (arg == "--rate-limit") {
            if (!readNumber(value.c_str(), 0, 1000000, options.requestsPerMinute))
                return usageError("limite non valido: " + value);
        } else if (!readNumber(value.c_str(), 1, 256, options.threads)) {
            return usageError("numero di thread non valido: " + value);
        }
    }

    // Signals are taken by one thread of ours, never by the serving threads.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    // Qt SQL finds its drivers through the application object; it runs no event loop.
    QCoreApplication app(argc, argv);

    const std::optional<DatabaseTarget> target = DatabaseTarget::fromText(database);
    if (!target)
        return usageError("database non valido (un file SQLite o postgresql://...)");
    RecordStore store(*target);
    QString problem;
    if (!store.migrate(&problem)) {
        std::fprintf(stderr, "vortigo-records: il database %s non si apre: %s\n",
                     target->description().toLocal8Bit().constData(), problem.toLocal8Bit().constData());
        return 1;
    }

    RecordsServer server(options, store);
    const int port = server.bind();
    if (port < 0) {
        std::fprintf(stderr, "vortigo-records: non posso ascoltare su %s porta %d: %s\n", options.address.c_str(),
                     options.port, std::strerror(errno));
        return 1;
    }
    std::fprintf(stderr, "vortigo-records: in ascolto su %s porta %d, database %s\n", options.address.c_str(), port,
                 target->description().toLocal8Bit().constData());
    std::fflush(stderr);

    // A stop that arrives before the server has started listening would be
    // lost, so it is repeated until serving has ended.
    std::atomic<bool> finished{false};
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        if (signal != SIGUSR1)
            std::fprintf(stderr, "vortigo-records: %s ricevuto, mi fermo\n", signal == SIGTERM ? "SIGTERM" : "SIGINT");
        while (!finished) {
            server.stop();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const bool served = server.run();
    finished = true;
    pthread_kill(signalWaiter.native_handle(), SIGUSR1);
    signalWaiter.join();
    std::fprintf(stderr, "vortigo-records: fermato\n");
    return served ? 0 : 1;
}
