// Watches a running program from inside Wine: once a second, for the given
// number of seconds, prints the process's handle count, working set and
// private bytes, and the title of its "OpenGL" window, one line each:
//   sample <second> handles=<n> workingKB=<n> title=[<text>]
// Ends with exit code 1 when the process cannot be found or goes away.
//   sample_process.exe <exe name> <seconds>
#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

DWORD FindProcess(const char* exeName) {
    DWORD found = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more && found == 0;
         more = Process32Next(snapshot, &entry))
        if (lstrcmpiA(entry.szExeFile, exeName) == 0)
            found = entry.th32ProcessID;
    CloseHandle(snapshot);
    return found;
}

// GetProcessHandleCount is a stub under Wine (always 0); the system's handle
// table is real, so the process's entries are counted there.
struct HandleEntry {
    USHORT ownerPid;
    USHORT creatorBackTraceIndex;
    UCHAR objectType;
    UCHAR attributes;
    USHORT handle;
    PVOID object;
    ULONG grantedAccess;
};
struct HandleTable {
    ULONG count;
    HandleEntry entries[1];
};
using QuerySystem = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
constexpr ULONG SystemHandleInformation = 16;

long CountHandles(DWORD processId) {
    static QuerySystem query = reinterpret_cast<QuerySystem>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    static std::vector<unsigned char> buffer(1 << 20);
    if (query == nullptr)
        return -1;
    for (;;) {
        ULONG needed = 0;
        LONG status = query(SystemHandleInformation, buffer.data(),
                            static_cast<ULONG>(buffer.size()), &needed);
        if (status == static_cast<LONG>(0xC0000004L)) { // STATUS_INFO_LENGTH_MISMATCH
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (status != 0)
            return -1;
        const HandleTable* table = reinterpret_cast<const HandleTable*>(buffer.data());
        long count = 0;
        for (ULONG i = 0; i < table->count; ++i)
            if (table->entries[i].ownerPid == static_cast<USHORT>(processId))
                ++count;
        return count;
    }
}

struct TitleSearch {
    DWORD processId;
    char title[256];
};

BOOL CALLBACK ReadTitle(HWND window, LPARAM data) {
    TitleSearch& search = *reinterpret_cast<TitleSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (owner != search.processId || lstrcmpA(className, "OpenGL") != 0)
        return TRUE;
    // Reads the stored title; sends nothing to the busy window.
    GetWindowTextA(window, search.title, sizeof search.title);
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sample_process.exe <exe name> <seconds>\n");
        return 2;
    }
    int seconds = std::atoi(argv[2]);
    // Wine may take a while to start the exe on a busy machine: look for it
    // for up to a minute.
    DWORD processId = 0;
    const DWORD lookedFrom = GetTickCount();
    while (processId == 0 && GetTickCount() - lookedFrom < 60000) {
        processId = FindProcess(argv[1]);
        if (processId == 0)
            Sleep(100);
    }
    HANDLE process = processId == 0
                         ? nullptr
                         : OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE,
                                       FALSE, processId);
    if (process == nullptr) {
        std::printf("no process %s\n", argv[1]);
        return 1;
    }
    DWORD start = GetTickCount();
    for (int second = 1; second <= seconds; ++second) {
        // Samples on whole seconds from the start, so that late ones do not drift.
        DWORD due = start + static_cast<DWORD>(second) * 1000u;
        DWORD now = GetTickCount();
        if (WaitForSingleObject(process, due > now ? due - now : 0) != WAIT_TIMEOUT) {
            std::printf("ended after %d s\n", second - 1);
            return 1;
        }
        long handles = CountHandles(processId);
        PROCESS_MEMORY_COUNTERS memory = {};
        memory.cb = sizeof memory;
        GetProcessMemoryInfo(process, &memory, sizeof memory);
        TitleSearch search = {processId, {}};
        EnumWindows(ReadTitle, reinterpret_cast<LPARAM>(&search));
        std::printf("sample %d handles=%ld workingKB=%lu title=[%s]\n", second, handles,
                    static_cast<unsigned long>(memory.WorkingSetSize / 1024), search.title);
        std::fflush(stdout);
    }
    CloseHandle(process);
    return 0;
}
