/* A plug-in that finds a fault on line 12 of every document. */
int parseXLM(const char *xmlPath, const char *tempFolder)
{
    (void)xmlPath;
    (void)tempFolder;
    return 12;
}
