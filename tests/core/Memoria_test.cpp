// The memory given back once the server is quiet: the free end of every arena, which
// malloc_trim leaves in all but the main one, goes back to the system too.
#include "core/Memoria.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <barrier>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace vs {
namespace {

// In a process of its own (the arenas and their limit are the process's): threads that
// run at once, each in an arena of its own, draw and free some megabytes, as requests
// do; the allocator, tuned as the server tunes it, keeps them as the arenas' free ends.
// Returns 0 when DevolveMemoriaLivre gave most of them back.
int Cenario()
{
    AjustaAlocador();
    constexpr int kThreads = 6;
    constexpr int kBlocos = 40;
    constexpr std::size_t kBloco = 100 << 10;  // 4 MB a thread
    std::barrier todas(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            todas.arrive_and_wait();  // all alive at once: an arena each
            std::vector<void*> blocos;
            for (int i = 0; i < kBlocos; ++i) {
                blocos.push_back(std::malloc(kBloco));
                std::memset(blocos.back(), 1, kBloco);
            }
            for (void* b : blocos) std::free(b);
            todas.arrive_and_wait();
        });
    for (auto& t : threads) t.join();
    const std::size_t antes = mallinfo2().arena;
    DevolveMemoriaLivre();
    const std::size_t depois = mallinfo2().arena;
    const std::size_t guardado = static_cast<std::size_t>(kThreads) * kBlocos * kBloco;
    std::fprintf(stderr, "arenas: %zu KB before, %zu KB after; %zu KB drawn and freed\n", antes >> 10, depois >> 10,
                 guardado >> 10);
    return antes - depois >= guardado * 9 / 10 ? 0 : 1;
}

TEST(Memoria, DevolveAsPontasLivresDeTodasAsArenas)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator stands in for glibc's";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(Cenario()), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace vs
