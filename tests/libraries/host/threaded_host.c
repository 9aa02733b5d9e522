/* A host that loads QuelvorEqns and calls it from eight threads, declaring
 * every export as the header does. It then either returns from main while
 * the threads are still inside calls ("exit"), or forks children while they
 * are ("fork"): each child selects a fluid and asks a density, and must
 * answer within five seconds.
 *
 *   threaded_host LIBRARY exit|fork
 *
 * Exit status 0 when every child answered (fork) or main returned (exit). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "libraries/QuelvorEqns.h"

#define THREADS 8
#define FORKS 12
#define ANSWER_SECONDS 5

#if defined(__SANITIZE_ADDRESS__)
/* The leak check at exit stops the world while the threads are inside calls.
 * The sanitizer runtime of this toolchain takes a thread's dynamic TLS block
 * (a thread_local of a loaded library) that malloc placed 16 bytes into a
 * page for a glibc 2.19 header: it reads the allocator's chunk header before
 * it as that header's range and its tracer faults scanning it, whatever the
 * library holds there (one thread_local int does it). Unintercepted, the
 * blocks are still found through each thread's vector of TLS blocks, so the
 * leak check itself is unchanged. */
const char* __asan_default_options(void);
const char* __asan_default_options(void) { return "intercept_tls_get_addr=0"; }
#endif

static __typeof__(&SetFluidNumber) setFluidNumber;
static __typeof__(&GetFluidNumber) getFluidNumber;
static __typeof__(&RhoTX) rhoTX;
static __typeof__(&MuTX) muTX;
static __typeof__(&PressureDropTX) pressureDropTX;
static __typeof__(&SetTemperatureUnit) setTemperatureUnit;

static atomic_long calls;
static int32_t brine, carbonDioxide, iceSlurry;

static void* Resolve(void* library, const char* name) {
  void* symbol = dlsym(library, name);
  if (symbol == NULL) {
    fprintf(stderr, "missing export %s\n", name);
    _exit(3);
  }
  return symbol;
}

/* Thread 0 switches between a fit fluid, carbon dioxide and an ice slurry and
 * changes the temperature unit; the others ask properties of whatever is
 * selected. */
static void* Caller(void* arg) {
  const long index = (long)arg;
  for (long i = 0;; ++i) {
    if (index == 0) {
      const int32_t fluids[3] = {brine, carbonDioxide, iceSlurry};
      setFluidNumber(fluids[i % 3]);
      setTemperatureUnit((int32_t)(i / 3 % 2));
    } else {
      volatile double sink = rhoTX(-5, 0.3) + muTX(10, 30) + pressureDropTX(10, 20, 1, 10, 0.05, 1e-5);
      (void)sink;
    }
    atomic_fetch_add(&calls, 1);
  }
  return NULL;
}

static void WaitForCalls(long count) {
  const long start = atomic_load(&calls);
  while (atomic_load(&calls) - start < count) sched_yield();
}

/* The child selects and asks with another thread of the parent inside a
 * call; 0 when it got a density. */
static int ChildAnswers(void) {
  setFluidNumber(brine);
  setTemperatureUnit(0);
  const double rho = rhoTX(10, 30);
  return rho > 0 ? 0 : 1;
}

static int ForkedChildrenAnswer(void) {
  for (int n = 0; n < FORKS; ++n) {
    WaitForCalls(200);
    const pid_t child = fork();
    if (child < 0) return 2;
    if (child == 0) _exit(ChildAnswers());
    int status = 0;
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
      const pid_t done = waitpid(child, &status, WNOHANG);
      if (done == child) break;
      clock_gettime(CLOCK_MONOTONIC, &now);
      if (now.tv_sec - start.tv_sec >= ANSWER_SECONDS) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        fprintf(stderr, "child %d of %d gave no answer in %d s\n", n + 1, FORKS, ANSWER_SECONDS);
        return 1;
      }
      usleep(1000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      fprintf(stderr, "child %d of %d failed (status %d)\n", n + 1, FORKS, status);
      return 1;
    }
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s LIBRARY exit|fork\n", argv[0]);
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  setFluidNumber = (__typeof__(setFluidNumber))Resolve(library, "SetFluidNumber");
  getFluidNumber = (__typeof__(getFluidNumber))Resolve(library, "GetFluidNumber");
  rhoTX = (__typeof__(rhoTX))Resolve(library, "RhoTX");
  muTX = (__typeof__(muTX))Resolve(library, "MuTX");
  pressureDropTX = (__typeof__(pressureDropTX))Resolve(library, "PressureDropTX");
  setTemperatureUnit = (__typeof__(setTemperatureUnit))Resolve(library, "SetTemperatureUnit");
  brine = getFluidNumber("QvBrine 30");
  carbonDioxide = getFluidNumber("ASHRAE, Carbon dioxide");
  iceSlurry = getFluidNumber("Ice slurry, Ethanol");
  if (brine < 0 || carbonDioxide < 0 || iceSlurry < 0) {
    fprintf(stderr, "fluids missing\n");
    return 2;
  }

  pthread_t threads[THREADS];
  for (long i = 0; i < THREADS; ++i) pthread_create(&threads[i], NULL, Caller, (void*)i);
  WaitForCalls(2000);
  /* The fork verdict alone: ending without the exit handlers. */
  if (strcmp(argv[2], "fork") == 0) _exit(ForkedChildrenAnswer());
  return 0; /* the threads are inside calls while the process exits */
}
