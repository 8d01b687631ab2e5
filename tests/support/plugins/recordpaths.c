/* A plug-in that writes the two paths it was given, one a line, into "paths.txt" of the temporary
 * folder, reaching the folder through the path itself. */
#include <stdio.h>
#include <string.h>

int parseXLM(const char *xmlPath, const char *tempFolder)
{
    char name[4096];
    FILE *out;
    if (snprintf(name, sizeof name, "%s/paths.txt", tempFolder) >= (int)sizeof name)
        return 2;
    out = fopen(name, "wb");
    if (!out)
        return 3;
    fprintf(out, "%s\n%s\n", xmlPath, tempFolder);
    fclose(out);
    return 0;
}
