/*
 * Runs plug-in entry points under RunFaultGuarded. Each public function packs the entry, its
 * arguments and a matching caller into a GuardedCall on its stack. The single trampoline RunCall
 * hands that record to the guard and calls back through its call field. The typed entry pointer is
 * stored as FARPROC and cast back to its type in the matching caller.
 */
#include "commands/PluginGuard.h"

#include "core/FaultGuard.h"

namespace {

// One call into a plug-in, with its arguments and its result.
struct GuardedCall {
    void (*call)(GuardedCall& self);
    FARPROC entry;
    HWND host;
    const char* text;
    void* database;
    void* info1;
    void* info2;
    int withInfo;
    int result;
};

// Matches RunFaultGuarded's untyped callback; the context is always a GuardedCall built by one of
// the functions below.
void RunCall(void* context)
{
    auto* call = static_cast<GuardedCall*>(context);
    call->call(*call);
}

// 1 when the call returned, 0 (and the code) when an exception ended it.
int RunGuarded(GuardedCall& call, DWORD* exceptionCode) { return RunFaultGuarded(RunCall, &call, exceptionCode); }

void CallStartCmd(GuardedCall& self)
{
    self.result = reinterpret_cast<StartCmdProc>(self.entry)(self.host, self.text);
}

void CallLoader(GuardedCall& self)
{
    if (self.withInfo) {
        self.result = reinterpret_cast<LoadingDbInfoProc>(self.entry)(self.host, self.text, self.database,
                                                                      self.info1, self.info2);
    } else {
        self.result = reinterpret_cast<LoadingDbProc>(self.entry)(self.host, self.text, self.database);
    }
}

void CallRowDraw(GuardedCall& self)
{
    // The draw-item record travels in the database field, which the row-drawing call has no other
    // use for.
    reinterpret_cast<PboxRowDrawProc>(self.entry)(static_cast<DRAWITEMSTRUCT*>(self.database));
}

}  // namespace

int CallStartCmdGuarded(StartCmdProc entry, HWND host, const char* text, int* result,
                        DWORD* exceptionCode)
{
    GuardedCall call = {CallStartCmd, reinterpret_cast<FARPROC>(entry), host, text, nullptr, nullptr, nullptr, 0, 0};
    if (!RunGuarded(call, exceptionCode)) return 0;
    *result = call.result;
    return 1;
}

int CallLoaderGuarded(FARPROC entry, int withInfo, HWND host, const char* path, void* database,
                      void* info1, void* info2, DWORD* exceptionCode)
{
    // The loader's own return lands in call.result but is not passed back; only whether the call
    // finished is returned.
    GuardedCall call = {CallLoader, entry, host, path, database, info1, info2, withInfo, 0};
    return RunGuarded(call, exceptionCode);
}

int CallRowDrawGuarded(PboxRowDrawProc draw, DRAWITEMSTRUCT* drawItem, DWORD* exceptionCode)
{
    GuardedCall call = {CallRowDraw, reinterpret_cast<FARPROC>(draw), nullptr, nullptr, drawItem, nullptr, nullptr, 0, 0};
    return RunGuarded(call, exceptionCode);
}
