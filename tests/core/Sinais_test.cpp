// The server's signals: SIGHUP after the log was moved away starts a new log file and
// the wait goes on; SIGTERM ends it. A stop that hangs is cut short.
#include "core/Sinais.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <future>
#include <sstream>
#include <thread>

#include "core/Log.h"

namespace vs {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string Conteudo(const fs::path& arquivo)
{
    std::ifstream in(arquivo, std::ios::binary);
    std::ostringstream texto;
    texto << in.rdbuf();
    return texto.str();
}

TEST(SinaisTest, SighupAfterTheLogWasMovedStartsANewFileAndTheServerGoesOn)
{
    // Blocked before any thread starts, as main does: the signals sent to the process
    // wait for AguardaParada instead of killing it.
    const sigset_t sinais = BloqueiaSinais();
    std::string modelo = (fs::temp_directory_path() / "vs-sinais-XXXXXX").string();
    ASSERT_NE(mkdtemp(modelo.data()), nullptr);
    const fs::path pasta = modelo;
    const std::string anterior = LogFile();
    SetLogFile((pasta / "Vendrasol.log").string());
    GravaLog("antes da rotação");
    fs::rename(pasta / "Vendrasol.log", pasta / "Vendrasol.log.1");  // what logrotate does

    auto parada = std::async(std::launch::async, [&] { return AguardaParada(sinais); });
    ASSERT_EQ(kill(getpid(), SIGHUP), 0);
    for (int i = 0; i < 200 && !fs::exists(pasta / "Vendrasol.log"); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_NE(Conteudo(pasta / "Vendrasol.log").find(" - Log reaberto (SIGHUP).\r\n"), std::string::npos);
    EXPECT_EQ(Conteudo(pasta / "Vendrasol.log.1").find("SIGHUP"), std::string::npos) << "the old file is left alone";
    EXPECT_EQ(parada.wait_for(100ms), std::future_status::timeout) << "SIGHUP does not stop the server";

    ASSERT_EQ(kill(getpid(), SIGTERM), 0);
    ASSERT_EQ(parada.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(parada.get(), SIGTERM);
    SetLogFile(anterior);
    fs::remove_all(pasta);
}

// The watch over a stop cuts what holds it up, then ends the process past its deadline;
// a second SIGTERM ends it at once. (Each in a child process, which it ends.)
TEST(SinaisTest, AStopThatHangsIsCutShortAndEndedByItsDeadlineOrASecondSignal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto paradaPresa = [](bool segundoSinal) {
        const sigset_t sinais = BloqueiaSinais();
        const TVigiaDeParada vigia(sinais, 100ms, [] { std::cerr << "interrompida" << std::endl; },
                                   segundoSinal ? 60s : 500ms);
        if (segundoSinal) kill(getpid(), SIGTERM);
        std::this_thread::sleep_for(60s);  // the stop, held up
    };
    EXPECT_EXIT(paradaPresa(false), ::testing::ExitedWithCode(1), "interrompida.*the stop took too long");
    EXPECT_EXIT(paradaPresa(true), ::testing::ExitedWithCode(1), "a second signal");
}

}  // namespace
}  // namespace vs
