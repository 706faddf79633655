#include "core/Memoria.h"

#include <malloc.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace vs {
namespace {

constexpr int kLimiarDeDevolucao = 64 << 20;  // M_TRIM_THRESHOLD while busy

int ArenasNoMaximo() { return static_cast<int>(2 * std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace

void AjustaAlocador()
{
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, kLimiarDeDevolucao);
    mallopt(M_ARENA_MAX, ArenasNoMaximo());
}

void DevolveMemoriaLivre()
{
    // A thread's first block comes from an arena with no thread left (glibc's free list)
    // or, once there are as many arenas as allowed, from the next arena in turn that no
    // thread holds at the moment. The threads stay till the end so that none hands its
    // arena back to the free list for the next one to take again; twice as many threads
    // as arenas go round them all even when the free list gave some arenas out first.
    // The block: over the 64 KB whose freeing makes the allocator look at the arena's
    // end, and under the size it would map apart from the arenas (128 KB by default).
    constexpr std::size_t kBloco = 96 << 10;
    const int vezes = 2 * ArenasNoMaximo();
    std::mutex mutex;
    std::condition_variable mudou;
    int feitas = 0;
    bool fim = false;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(vezes));
    mallopt(M_TRIM_THRESHOLD, 0);
    for (int i = 0; i < vezes; ++i) {
        try {
            threads.emplace_back([&] {
                void* volatile bloco = std::malloc(kBloco);  // volatile: the pair is not elided
                std::free(bloco);
                std::unique_lock lock(mutex);
                ++feitas;
                mudou.notify_all();
                mudou.wait(lock, [&] { return fim; });
            });
        } catch (const std::system_error&) {
            break;  // no thread to be had now: the arenas gone round so far are done
        }
        std::unique_lock lock(mutex);
        mudou.wait(lock, [&] { return feitas == i + 1; });
    }
    {
        std::lock_guard lock(mutex);
        fim = true;
    }
    mudou.notify_all();
    for (auto& t : threads) t.join();
    mallopt(M_TRIM_THRESHOLD, kLimiarDeDevolucao);
    // The free blocks inside the arenas, and the main arena's end.
    malloc_trim(0);
}

}  // namespace vs
