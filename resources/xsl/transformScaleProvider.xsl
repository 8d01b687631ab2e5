<?xml version="1.0" encoding="UTF-8"?>
<!-- The runner's ScaleProvider class: the table of the test's scales with their ranges or values. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="utf-8"/>

  <!-- The converter blanks the first and the last line: "<?php" and "?>" only frame the class. -->
  <xsl:template match="/test">
    <xsl:text>&lt;?php&#10;</xsl:text>
    <xsl:text>//данный файл содержит определения шкал&#10;</xsl:text>
    <xsl:text>class ScaleProvider {&#10;</xsl:text>
    <xsl:text>    //scale definitions&#10;</xsl:text>
    <xsl:text>    public $scales = array(&#10;</xsl:text>
    <xsl:for-each select="scale">
      <xsl:text>        </xsl:text>
      <xsl:call-template name="single-quoted">
        <xsl:with-param name="text" select="@name"/>
      </xsl:call-template>
      <xsl:text> => </xsl:text>
      <xsl:apply-templates select="." mode="definition"/>
      <xsl:if test="position() != last()">
        <xsl:text>,</xsl:text>
      </xsl:if>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
    <xsl:text>    );&#10;&#10;</xsl:text>

    <!-- The name goes to the record layer as a bound parameter, never into the condition's text. -->
    <xsl:text>    public function get_scale_by_name($scale_name)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:text>        return Scale::find('first', array('conditions' => array('name = ?', $scale_name)));&#10;</xsl:text>
    <xsl:text>    }&#10;&#10;</xsl:text>
    <xsl:text>    public function get_scale_by_caption($scale_caption)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:text>        return Scale::find('first', array('conditions' => array('caption = ?', $scale_caption)));&#10;</xsl:text>
    <xsl:text>    }&#10;&#10;</xsl:text>

    <xsl:text>    public function scales_count($scale_group)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:text>        $count = 0;&#10;</xsl:text>
    <xsl:text>        foreach ($this->scales as $definition) {&#10;</xsl:text>
    <xsl:text>            if (count($definition) &gt; 3 &amp;&amp; $definition[3] === (string) $scale_group) {&#10;</xsl:text>
    <xsl:text>                $count++;&#10;</xsl:text>
    <xsl:text>            }&#10;</xsl:text>
    <xsl:text>        }&#10;</xsl:text>
    <xsl:text>        return $count;&#10;</xsl:text>
    <xsl:text>    }&#10;</xsl:text>

    <xsl:call-template name="range-getter">
      <xsl:with-param name="range" select="'high'"/>
      <xsl:with-param name="bound" select="'min'"/>
    </xsl:call-template>
    <xsl:call-template name="range-getter">
      <xsl:with-param name="range" select="'high'"/>
      <xsl:with-param name="bound" select="'max'"/>
    </xsl:call-template>
    <xsl:call-template name="range-getter">
      <xsl:with-param name="range" select="'avg'"/>
      <xsl:with-param name="bound" select="'min'"/>
    </xsl:call-template>
    <xsl:call-template name="range-getter">
      <xsl:with-param name="range" select="'avg'"/>
      <xsl:with-param name="bound" select="'max'"/>
    </xsl:call-template>
    <xsl:call-template name="range-getter">
      <xsl:with-param name="range" select="'low'"/>
      <xsl:with-param name="bound" select="'min'"/>
    </xsl:call-template>
    <xsl:call-template name="range-getter">
      <xsl:with-param name="range" select="'low'"/>
      <xsl:with-param name="bound" select="'max'"/>
    </xsl:call-template>

    <xsl:text>&#10;    public function init($controller)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:for-each select="scale">
      <xsl:text>        $controller->session->set_userdata(array(</xsl:text>
      <xsl:call-template name="single-quoted">
        <xsl:with-param name="text" select="@name"/>
      </xsl:call-template>
      <xsl:text> => 'undefined'));&#10;</xsl:text>
    </xsl:for-each>
    <xsl:text>    }&#10;</xsl:text>
    <xsl:text>}&#10;</xsl:text>
    <xsl:text>?&gt;</xsl:text>
  </xsl:template>

  <!-- A scale's definition: caption, type, then its values or its ranges (element 2) and its
       group (element 3). A scale with values is a list scale even when it also has ranges. -->
  <xsl:template match="scale[value]" mode="definition" priority="2">
    <xsl:text>array(</xsl:text>
    <xsl:call-template name="caption-and-type"/>
    <xsl:text>, array(</xsl:text>
    <xsl:for-each select="value">
      <xsl:if test="position() &gt; 1">
        <xsl:text>, </xsl:text>
      </xsl:if>
      <xsl:call-template name="single-quoted">
        <xsl:with-param name="text" select="."/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:text>)</xsl:text>
    <xsl:call-template name="group"/>
    <xsl:text>)</xsl:text>
  </xsl:template>

  <!-- Any one range makes a range scale; a range left out gets empty bounds. -->
  <xsl:template match="scale[low or avg or high]" mode="definition" priority="1">
    <xsl:text>array(</xsl:text>
    <xsl:call-template name="caption-and-type"/>
    <xsl:text>, array(</xsl:text>
    <xsl:call-template name="range">
      <xsl:with-param name="key" select="'low'"/>
      <xsl:with-param name="element" select="low[1]"/>
    </xsl:call-template>
    <xsl:text>, </xsl:text>
    <xsl:call-template name="range">
      <xsl:with-param name="key" select="'avg'"/>
      <xsl:with-param name="element" select="avg[1]"/>
    </xsl:call-template>
    <xsl:text>, </xsl:text>
    <xsl:call-template name="range">
      <xsl:with-param name="key" select="'high'"/>
      <xsl:with-param name="element" select="high[1]"/>
    </xsl:call-template>
    <xsl:text>)</xsl:text>
    <xsl:call-template name="group"/>
    <xsl:text>)</xsl:text>
  </xsl:template>

  <xsl:template match="scale" mode="definition">
    <xsl:text>array(</xsl:text>
    <xsl:call-template name="caption-and-type"/>
    <xsl:if test="@scale-group">
      <xsl:text>, null</xsl:text>
      <xsl:call-template name="group"/>
    </xsl:if>
    <xsl:text>)</xsl:text>
  </xsl:template>

  <xsl:template name="caption-and-type">
    <xsl:call-template name="single-quoted">
      <xsl:with-param name="text" select="@caption"/>
    </xsl:call-template>
    <xsl:text>, </xsl:text>
    <xsl:call-template name="single-quoted">
      <xsl:with-param name="text" select="@type"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="group">
    <xsl:if test="@scale-group">
      <xsl:text>, </xsl:text>
      <xsl:call-template name="single-quoted">
        <xsl:with-param name="text" select="@scale-group"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="range">
    <xsl:param name="key"/>
    <xsl:param name="element"/>
    <xsl:text>'</xsl:text>
    <xsl:value-of select="$key"/>
    <xsl:text>' => array('min' => </xsl:text>
    <xsl:call-template name="single-quoted">
      <xsl:with-param name="text" select="$element/@min"/>
    </xsl:call-template>
    <xsl:text>, 'max' => </xsl:text>
    <xsl:call-template name="single-quoted">
      <xsl:with-param name="text" select="$element/@max"/>
    </xsl:call-template>
    <xsl:text>)</xsl:text>
  </xsl:template>

  <!-- A scale without ranges answers null rather than warning about a missing key. -->
  <xsl:template name="range-getter">
    <xsl:param name="range"/>
    <xsl:param name="bound"/>
    <xsl:text>&#10;    public function get_</xsl:text>
    <xsl:value-of select="concat($range, '_', $bound)"/>
    <xsl:text>_value($scale_name)&#10;</xsl:text>
    <xsl:text>    {&#10;</xsl:text>
    <xsl:text>        return $this->scales[$scale_name][2]['</xsl:text>
    <xsl:value-of select="$range"/>
    <xsl:text>']['</xsl:text>
    <xsl:value-of select="$bound"/>
    <xsl:text>'] ?? null;&#10;</xsl:text>
    <xsl:text>    }&#10;</xsl:text>
  </xsl:template>

  <xsl:template name="single-quoted">
    <xsl:param name="text"/>
    <xsl:text>'</xsl:text>
    <xsl:call-template name="escape">
      <xsl:with-param name="text" select="$text"/>
      <xsl:with-param name="quote" select='"&apos;"'/>
    </xsl:call-template>
    <xsl:text>'</xsl:text>
  </xsl:template>

  <!-- A text put inside a PHP string literal as data: the backslash and the literal's own quote
       would end or change the literal, so both get a backslash. "$" stays as it is, so the
       runner's variables still interpolate in double-quoted texts. -->
  <xsl:template name="escape">
    <xsl:param name="text"/>
    <xsl:param name="quote" select="'&quot;'"/>
    <xsl:variable name="backslashes">
      <xsl:call-template name="replace">
        <xsl:with-param name="text" select="string($text)"/>
        <xsl:with-param name="from" select="'\'"/>
        <xsl:with-param name="to" select="'\\'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="replace">
      <xsl:with-param name="text" select="string($backslashes)"/>
      <xsl:with-param name="from" select="$quote"/>
      <xsl:with-param name="to" select="concat('\', $quote)"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Every occurrence of the single character "from" replaced by "to". A long text is halved
       first (a single character cannot be cut in two), so neither the recursion depth nor the
       copying grows faster than the text: a text full of quotes cannot exhaust libxslt's depth. -->
  <xsl:template name="replace">
    <xsl:param name="text"/>
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:choose>
      <xsl:when test="not(contains($text, $from))">
        <xsl:value-of select="$text"/>
      </xsl:when>
      <xsl:when test="string-length($text) &gt; 64">
        <xsl:variable name="half" select="floor(string-length($text) div 2)"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring($text, 1, $half)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring($text, $half + 1)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring-before($text, $from)"/>
        <xsl:value-of select="$to"/>
        <xsl:call-template name="replace">
          <xsl:with-param name="text" select="substring-after($text, $from)"/>
          <xsl:with-param name="from" select="$from"/>
          <xsl:with-param name="to" select="$to"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
