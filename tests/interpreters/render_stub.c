/* Stands in for Render.exe, shutdown.exe and the file a script opens when it
 * ends: takes its arguments from the C runtime, as Maya's renderer does, and
 * appends them in UTF-8 to the file named by STUB_LOG, each followed by a NUL,
 * the call closed by a 0x1E byte. Nothing else. */
#include <windows.h>
#include <stdlib.h>

int wmain(int argc, wchar_t **argv)
{
    const wchar_t *log = _wgetenv(L"STUB_LOG");
    if (!log)
        return 0;
    size_t size = 1;
    for (int i = 0; i < argc; ++i)
        size += (size_t)WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, NULL, 0, NULL, NULL);
    char *record = malloc(size);
    if (!record)
        return 1;
    size_t used = 0;
    for (int i = 0; i < argc; ++i)
        used += (size_t)WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, record + used, (int)(size - used), NULL,
                                            NULL);
    record[used++] = '\x1e';
    HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, record, (DWORD)used, &written, NULL);
    CloseHandle(file);
    free(record);
    return ok && written == used ? 0 : 1;
}
