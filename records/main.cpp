// SPDX-License-Identifier: GPL-3.0-or-later
// vortigo-records: the server of the world-wide record table that the
// game's "Registra record in Internet" link opens.
#include "record_store.h"
#include "records_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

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
    "Opzioni (ognuna anche come variabile d'ambiente, tra parentesi; la riga\n"
    "di comando vale più dell'ambiente):\n"
    "  --address INDIRIZZO   indirizzo su cui ascoltare (predefinito 127.0.0.1;\n"
    "                        0.0.0.0 per tutte le interfacce IPv4, :: per IPv6)\n"
    "                        (VORTIGO_RECORDS_ADDRESS)\n"
    "  --port PORTA          porta TCP (predefinita 8080; 0 ne sceglie una libera)\n"
    "                        (VORTIGO_RECORDS_PORT)\n"
    "  --database DOVE       file SQLite (predefinito vortigo-records.sqlite)\n"
    "                        oppure postgresql://utente:password@host:porta/database\n"
    "                        (?host=/cartella/socket per un socket locale)\n"
    "                        (VORTIGO_RECORDS_DATABASE)\n"
    "  --rate-limit N        richieste al minuto per indirizzo del client\n"
    "                        (predefinito 60; 0 senza limite) (VORTIGO_RECORDS_RATE_LIMIT)\n"
    "  --threads N           thread del database per leggere, e altrettanti per\n"
    "                        registrare (predefinito 4) (VORTIGO_RECORDS_THREADS)\n"
    "  --max-connections N   connessioni aperte in tutto (predefinito 4096)\n"
    "                        (VORTIGO_RECORDS_MAX_CONNECTIONS)\n"
    "  --max-per-client N    connessioni aperte da un indirizzo (predefinito 64;\n"
    "                        0 senza limite, dietro un proxy) (VORTIGO_RECORDS_MAX_PER_CLIENT)\n"
    "  --help                mostra questo aiuto\n"
    "\n"
    "Si ferma in modo pulito con SIGTERM o SIGINT. Una riga di log per\n"
    "richiesta su standard error, senza la query (che porta l'e-mail).\n";

struct Option {
    const char* flag;
    const char* variable;
};
constexpr Option kOptions[] = {
    {"--address", "VORTIGO_RECORDS_ADDRESS"},
    {"--port", "VORTIGO_RECORDS_PORT"},
    {"--database", "VORTIGO_RECORDS_DATABASE"},
    {"--rate-limit", "VORTIGO_RECORDS_RATE_LIMIT"},
    {"--threads", "VORTIGO_RECORDS_THREADS"},
    {"--max-connections", "VORTIGO_RECORDS_MAX_CONNECTIONS"},
    {"--max-per-client", "VORTIGO_RECORDS_MAX_PER_CLIENT"},
};

bool readNumber(const std::string& text, int low, int high, int& out)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

int usageError(const std::string& message)
{
    std::fprintf(stderr, "vortigo-records: %s\nProva: vortigo-records --help\n", message.c_str());
    return 2;
}

// One option's value into the settings; an error message, or nothing.
std::optional<std::string> apply(const std::string& flag, const std::string& value, ServerOptions& options,
                                 QString& database)
{
    if (flag == "--address")
        options.address = value;
    else if (flag == "--database")
        database = QString::fromLocal8Bit(value.c_str());
    else if (flag == "--port" && !readNumber(value, 0, 65535, options.port))
        return "porta non valida: " + value;
    else if (flag == "--rate-limit" && !readNumber(value, 0, 1000000, options.requestsPerMinute))
        return "limite non valido: " + value;
    else if (flag == "--threads" && !readNumber(value, 1, 256, options.threads))
        return "numero di thread non valido: " + value;
    else if (flag == "--max-connections" && !readNumber(value, 1, 1000000, options.maxConnections))
        return "numero di connessioni non valido: " + value;
    else if (flag == "--max-per-client" && !readNumber(value, 0, 1000000, options.maxPerClient))
        return "numero di connessioni per client non valido: " + value;
    return std::nullopt;
}

// Every open connection takes a file descriptor: the soft limit goes up to
// the hard one, and the connection cap comes down to what is left.
void fitConnectionsToDescriptors(ServerOptions& options)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    // Room for the database, the log and the listening socket.
    constexpr rlim_t kReserved = 64;
    if (limit.rlim_cur != RLIM_INFINITY && static_cast<rlim_t>(options.maxConnections) + kReserved > limit.rlim_cur) {
        const int fitting = limit.rlim_cur > kReserved * 2 ? static_cast<int>(limit.rlim_cur - kReserved) : 64;
        std::fprintf(stderr, "vortigo-records: al massimo %d connessioni (limite dei file aperti %llu)\n", fitting,
                     static_cast<unsigned long long>(limit.rlim_cur));
        options.maxConnections = fitting;
    }
}

// A SQLite file that cannot be written, or whose folder cannot, is refused
// before SQLite opens it: opened, it would leave behind "-wal" and "-shm"
// files as read-only as the database, which a later start could not open
// even once the database is writable again.
std::optional<std::string> sqliteNotWritable(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (access(file.constData(), F_OK) == 0 && access(file.constData(), R_OK | W_OK) != 0)
        return "il file " + file.toStdString() + " non si può scrivere: " + std::strerror(errno);
    if (access(folder.constData(), W_OK | X_OK) != 0)
        return "nella cartella " + folder.toStdString() + " non si può scrivere: " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv)
{
    ServerOptions options;
    QString database = QStringLiteral("vortigo-records.sqlite");
    // The environment first, one variable per option (an empty one counts as
    // unset), then the command line.
    for (const Option& option : kOptions) {
        const char* value = std::getenv(option.variable);
        if (value && *value) {
            if (const auto problem = apply(option.flag, value, options, database))
                return usageError(*problem + " (" + option.variable + ")");
        }
    }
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
        const bool known = std::any_of(std::begin(kOptions), std::end(kOptions),
                                       [&](const Option& option) { return arg == option.flag; });
        if (!known)
            return usageError("opzione sconosciuta: " + arg);
        if (!hasInlineValue) {
            if (i + 1 >= argc)
                return usageError("manca il valore di " + arg);
            value = argv[++i];
        }
        if (const auto problem = apply(arg, value, options, database))
            return usageError(*problem);
    }
    fitConnectionsToDescriptors(options);

    // Signals are taken by one thread of ours, never by the others.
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
    if (!target->postgres) {
        if (const auto problem = sqliteNotWritable(target->path)) {
            std::fprintf(stderr, "vortigo-records: il database %s non si apre: %s\n",
                         target->description().toLocal8Bit().constData(), problem->c_str());
            return 1;
        }
    }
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

    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        if (signal != SIGUSR1) {
            std::fprintf(stderr, "vortigo-records: %s ricevuto, mi fermo\n", signal == SIGTERM ? "SIGTERM" : "SIGINT");
            server.stop();
        }
    });
    server.run();
    pthread_kill(signalWaiter.native_handle(), SIGUSR1);
    signalWaiter.join();
    std::fprintf(stderr, "vortigo-records: fermato\n");
    return 0;
}
