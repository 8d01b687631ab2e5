<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
  <xsl:output method="text" encoding="utf-8"/>
  <xsl:template match="/test">
<xsl:text>
&lt;html&gt;&lt;/html&gt;
</xsl:text>
  </xsl:template>
</xsl:stylesheet>
