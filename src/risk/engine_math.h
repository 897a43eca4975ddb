#pragma once
// The logarithm and the exponential of the engine's normal draws and distribution function.
// Where the C library has vector versions of them (glibc's libmvec on x86-64), those are used,
// eight values at a time on processors with AVX-512, four with AVX2 and two on the others (the
// active level of vector_level.h). Their results are within a unit or two in the last place of
// the one-value functions' (so within 1e-15 relative), but not always the same bits, and the
// three kinds may differ from each other in the last bit. One value and an array give the same bits
// on the same processor, so a run never depends on how it is cut into batches or threads. Elsewhere
// these are std::log and std::exp.

namespace korva {

double EngineLog(double x);
double EngineExp(double x);

// y[k] = EngineLog(x[k]), EngineExp(x[k]) for k = 0 .. count - 1; y may be x.
void EngineLogs(const double* x, double* y, int count);
void EngineExps(const double* x, double* y, int count);

// The same with the vector functions of `lanes` lanes (2; 4 where the processor has AVX2; 8
// where it has AVX-512), whichever level is active; for tests of both kinds on one machine. Returns
// false, and does nothing, when that kind is not available here.
bool EngineLogsInLanes(int lanes, const double* x, double* y, int count);
bool EngineExpsInLanes(int lanes, const double* x, double* y, int count);

} // namespace korva
