/* A library that loads but lacks the plug-in's function. */
int xml2baseVersion(void)
{
    return 1;
}
