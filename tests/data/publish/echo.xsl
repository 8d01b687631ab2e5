<?xml version="1.0" encoding="UTF-8"?>
<!-- Says the goal groups' captions, one a line, between a first and a last line the converter drops. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="utf-8"/>
  <xsl:template match="/test">
    <xsl:text>opening&#10;</xsl:text>
    <xsl:for-each select="goalgroup">
      <xsl:value-of select="@caption"/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
    <xsl:text>closing</xsl:text>
  </xsl:template>
</xsl:stylesheet>
